#pragma once

#include <Vyx/core/Exception.h>

namespace Vyx {

/// A record cannot be written, or one that has arrived is malformed.
class VYX_API AttrLogRecordException : public Exception {
public:
  using Exception::Exception;
};

/// A record names an entity that is unknown or of the wrong type.
class VYX_API AttrLogEntityException : public Exception {
public:
  using Exception::Exception;
};

/// The bytes are no sequence of records. Nothing more can be read from them.
class VYX_API AttrLogFramingException : public Exception {
public:
  using Exception::Exception;
};

/// An entity cannot be given an id on a stream at this moment; a later attempt will succeed.
class VYX_API EntityIdUnavailableException : public Exception {
public:
  using Exception::Exception;
};

/// An entity on a read-only mount was changed locally.
class VYX_API ReadOnlyException : public Exception {
public:
  using Exception::Exception;
};

/// A path cannot be published or mirrored.
class VYX_API MountException : public Exception {
public:
  using Exception::Exception;
};

/// The link has closed, and takes nothing more: neither bytes nor paths.
class VYX_API LinkClosedException : public Exception {
public:
  using Exception::Exception;
};

} // namespace Vyx
