#pragma once

#include <Aaa/fwd.h>

#include <Vyx/attrlog/Demuxer.h>

namespace Aaa::AttrLog {

namespace Flag = Vyx::Flag;
using Vyx::AttributeId;
using Vyx::EntityId;
using Vyx::Ptr;
using Vyx::String8;
using Vyx::NboAttrLog::In;
using Vyx::NboAttrLog::MsgHeader;
using Vyx::NboAttrLog::Out;

using AnyAdapter = Vyx::Entity::VyxNboAttrLogSa;
using AnyFlowOut = Vyx::NboAttrLog::FlowOut;
using Transaction = AnyAdapter::AttrTransactionType;

template <class X> class StateAdapter;

/// The state adapter of the type that has attribute A.
template <class A> using AdapterOf = StateAdapter<typename A::Owner>;

} // namespace Aaa::AttrLog
