// The platform: counted objects, entities, reflection and replication.
#pragma once

#include <Vyx/attrlog/Link.h>
#include <Vyx/collections/HashMap.h>
#include <Vyx/collections/LinkQueue.h>
#include <Vyx/core/Dir.h>
#include <Vyx/core/Notifiee.h>
#include <Vyx/core/TextForm.h>
#include <Vyx/reflect/AttributeIterator.h>
#include <Vyx/reflect/Builtin.h>
#include <Vyx/reflect/Conversion.h>
#include <Vyx/reflect/GenericIfEntity.h>
#include <Vyx/reflect/IntrospectionReactor.h>
#include <Vyx/reflect/List.h>
