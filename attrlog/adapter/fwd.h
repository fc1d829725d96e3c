#pragma once

#include <Aaa/fwd.h>

#include <Vyx/attrlog/Demuxer.h>
#include <Vyx/core/detail/FrameworkKeys.h>

namespace Aaa::AttrLog {

namespace Flag = Vyx::Flag;
using Vyx::AttributeId;
using Vyx::EntityId;
using Vyx::Ptr;
using Vyx::String8;
using Vyx::NboAttrLog::In;
using Vyx::NboAttrLog::MsgHeader;
using Vyx::NboAttrLog::Out;

using AnyFlowOut = Vyx::NboAttrLog::FlowOut;
using Transaction = Vyx::StreamAdapter::AttrTransactionType;

/// The base of the library's state adapters. It opens to the adapters' writer and reader what the
/// framework keeps from a host program, which cannot name this class.
class AnyAdapter : public Vyx::Entity::VyxNboAttrLogSa {
public:
  using Base = Vyx::Entity::VyxNboAttrLogSa;
  using Vyx::StreamAdapter::OwnUnmount;

  /// Every adapter is one, since only the framework can construct an adapter.
  static AnyAdapter& of(Base& adapter) { return static_cast<AnyAdapter&>(adapter); }
  static AnyAdapter const& of(Base const& adapter) {
    return static_cast<AnyAdapter const&>(adapter);
  }
  static AnyAdapter* of(Base* adapter) { return static_cast<AnyAdapter*>(adapter); }
  static Ptr<AnyAdapter> of(Ptr<Base> const& adapter) { return of(adapter.get()); }

  using Base::entityIdOf;
  using Base::HandlingScheduledFlowOutAnchor;
  using Base::onEntityGone;
  using Base::onZeroReferences;
  using Base::requirePeerMayWrite;
  using Base::sendTransactionMarker;
  using PtrInterface::NotifieeConst::vyx_bitSet;
  using PtrInterface::NotifieeConst::vyx_bitSetIs;
  using Vyx::StreamAdapter::closeStream;
  using Vyx::StreamAdapter::continueFlowOut;
  using Vyx::StreamAdapter::doBaseVyxNboAttrLogSaMsg;
  using Vyx::StreamAdapter::doEntityIdIs;
  using Vyx::StreamAdapter::doFixChildFlags;
  using Vyx::StreamAdapter::doNotification;
  using Vyx::StreamAdapter::doSerializeOrphan;
  using Vyx::StreamAdapter::doThis;
  using Vyx::StreamAdapter::doThrowReadOnly;
  using Vyx::StreamAdapter::flowIn;
  using Vyx::StreamAdapter::flowOut;
  using Vyx::StreamAdapter::flowOutIs;
  using Vyx::StreamAdapter::freeResyncState;
  using Vyx::StreamAdapter::handleAttrDeserialization;
  using Vyx::StreamAdapter::handleAttrFlowOut;
  using Vyx::StreamAdapter::handleAttrTransaction;
  using Vyx::StreamAdapter::leave;
  using Vyx::StreamAdapter::nboAttrLogOut;
  using Vyx::StreamAdapter::owner;
  using Vyx::StreamAdapter::ownUnmount;
  using Vyx::StreamAdapter::resend;
  using Vyx::StreamAdapter::resendReferences;
  using Vyx::StreamAdapter::reverseLog;
  using Vyx::StreamAdapter::sendSyncMode;
  using Vyx::StreamAdapter::streamDemuxer;
  using Vyx::StreamAdapter::syncModeIs;
  using Vyx::StreamAdapter::vyxInstantiateSerialize;
  using Vyx::StreamAdapter::vyxOnInit;
  using Vyx::StreamAdapter::withdraw;

protected:
  AnyAdapter(Vyx::NotifieeFlags flags, unsigned word, Ptr<Out> const& out, Vyx::PtrInterface* owner)
      : Base(Vyx::frameworkKey(), flags, word, out, owner) {}
};

template <class X> class StateAdapter;

/// The state adapter of the type that has attribute A.
template <class A> using AdapterOf = StateAdapter<typename A::Owner>;

} // namespace Aaa::AttrLog
