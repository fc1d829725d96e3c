#include <Vyx/reflect/Builtin.h>

#include <Vyx/reflect/List.h>
#include <Vyx/reflect/ValueWrapper.h>

#include <pthread.h>

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VYX_POISON_SPARES
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VYX_POISON_SPARES
#endif
#endif

#ifdef VYX_POISON_SPARES
extern "C" void __asan_poison_memory_region(void const volatile* block, std::size_t size);
extern "C" void __asan_unpoison_memory_region(void const volatile* block, std::size_t size);
#endif

namespace Vyx {

// The spare blocks of value wrappers live here, beside the wrappers of the built-in types, so that
// their new and delete take and give a block without a call.
namespace {

constexpr std::size_t shelves = Spares::largest / Spares::step;

/// How many blocks of a size a thread keeps. The fuzzer's build keeps none: its leak check takes a
/// kept block for a leak.
#ifdef VYX_KEEP_NO_SPARES
constexpr std::uint8_t roomOfEachSize = 0;
#else
constexpr std::uint8_t roomOfEachSize = Spares::kept;
#endif

constexpr std::size_t shelfOf(std::size_t size) { return (size - 1) / Spares::step; }
constexpr std::size_t sizeOf(std::size_t shelf) { return (shelf + 1) * Spares::step; }

/// A kept block holds the address of the next one of its size.
void*& next(void* block) { return *static_cast<void**>(block); }

/// Under the address sanitizer, a kept block may not be touched.
void hide([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#ifdef VYX_POISON_SPARES
  __asan_poison_memory_region(block, size);
#endif
}
void show([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#ifdef VYX_POISON_SPARES
  __asan_unpoison_memory_region(block, size);
#endif
}

/// What a thread keeps. It has no room until the thread gives its first block, which arms the
/// reclaimer that frees them when the thread ends, and none once that has run, or if it could not
/// be armed.
struct Shelves {
  std::array<void*, shelves> top;
  std::array<std::uint8_t, shelves> room;
  bool opened;
};

// Read on every request, so it must not cost a call into the dynamic loader. A library that is
// loaded late takes its block of this model from the room that the loader reserves for them,
// which these few bytes fit. Trivial, so that no access checks whether it has been made.
constinit thread_local Shelves local __attribute__((tls_model("initial-exec"))) = {};

void reclaim() noexcept {
  for (std::size_t shelf = 0; shelf < shelves; ++shelf) {
    local.room[shelf] = 0;
    while (void* const block = local.top[shelf]) {
      show(block, sizeOf(shelf));
      local.top[shelf] = next(block);
      ::operator delete(block);
    }
  }
}

/// Frees what a thread keeps when it ends: the destructor of a key of the thread library, which
/// runs after those of the thread's own objects. A thread-local object with a destructor would do
/// too, but registering one allocates, and glibc stops the process if that fails.
pthread_key_t reclaimKey;
bool const reclaimable = pthread_key_create(&reclaimKey, [](void*) { reclaim(); }) == 0;

/// The thread that ends the process runs no key destructors: this frees what that one keeps.
struct ExitReclaimer {
  ExitReclaimer() = default;
  ExitReclaimer(ExitReclaimer const&) = delete;
  ExitReclaimer& operator=(ExitReclaimer const&) = delete;
  ~ExitReclaimer() { reclaim(); }
} const exitReclaimer;

/// Either the block is too large to keep, or the thread has enough of its size, has not yet
/// opened its shelves, or has ended. A thread opens them once: if it cannot arm the reclaimer, it
/// keeps nothing.
[[gnu::cold, gnu::noinline]] void giveBack(void* block, std::size_t size) noexcept {
  if (size <= Spares::largest && !local.opened) {
    local.opened = true;
    if (reclaimable && pthread_setspecific(reclaimKey, &local) == 0) {
      local.room.fill(roomOfEachSize);
      Spares::give(block, size);
      return;
    }
  }
  ::operator delete(block);
}

} // namespace

void* Spares::take(std::size_t size) {
  if (size > largest) [[unlikely]]
    return ::operator new(size);
  std::size_t const shelf = shelfOf(size);
  void* const block = local.top[shelf];
  if (!block) [[unlikely]]
    return ::operator new(sizeOf(shelf));
  show(block, size); // the rest of the block stays out of bounds
  local.top[shelf] = next(block);
  ++local.room[shelf];
  return block;
}

void Spares::give(void* block, std::size_t size) noexcept {
  std::size_t const shelf = shelfOf(size);
  if (size > largest || local.room[shelf] == 0) [[unlikely]] {
    giveBack(block, size);
    return;
  }
  next(block) = local.top[shelf];
  local.top[shelf] = block;
  --local.room[shelf];
  hide(block, sizeOf(shelf));
}

namespace {

VyxType* makeBaseType(std::string_view fullName, VyxType* supertype, unsigned size) {
  auto* const type = new VyxType(shortNameOf(fullName), nullptr, supertype, {});
  type->sizeIs(size);
  VyxType::typeNodeIs(type, fullName);
  if (supertype)
    supertype->derivedTypeQEnq(type);
  return type;
}

VyxType* makeEntityType() {
  constexpr VyxAttr::AttrFlags readOnly = {0x220001, 0x400};
  VyxType* const type = makeBaseType("Vyx::Entity", PtrInterface::_fwkType(), sizeof(Entity));
  type->isEntityIs(true);
  type->attributeQEnq(type->type_Attr()->attrIs("name", Name::_fwkType(), nullptr, nullptr,
                                                readOnly, FrameworkAttr::name));
  return type;
}

/// A client finds these by name even if nothing has used them yet.
[[gnu::constructor]] void enterPlatformTypes() {
  for (auto* const accessor :
       {typeOf<bool>, typeOf<std::uint8_t>, typeOf<std::uint16_t>, typeOf<std::uint32_t>,
        typeOf<Seconds>, typeOf<String8>, typeOf<Name>, typeOf<GenericIf::List>, typeOf<Entity>})
    accessor();
}

} // namespace

template <class T> VyxType* Builtin<T>::type_ = nullptr;
template <class T> VyxType* Builtin<T>::makeType() {
  return type_ = new OpaqueType<T>(builtinName<T>);
}
template <class T> Ptr<GenericIf> Builtin<T>::wrap(T const& value, bool isConst) {
  return OpaqueType<T>::wrap(value, isConst);
}

template struct Builtin<bool>;
template struct Builtin<std::uint8_t>;
template struct Builtin<std::uint16_t>;
template struct Builtin<std::uint32_t>;
template struct Builtin<Seconds>;
template struct Builtin<String8>;
template struct Builtin<Name>;

VyxType* Name::_fwkType() { return Builtin<Name>::_fwkType(); }

VyxType* PtrInterface::_fwkType() {
  static VyxType* const type = makeBaseType("Vyx::PtrInterface", nullptr, sizeof(PtrInterface));
  return type;
}

VyxType* Entity::_fwkType() {
  static VyxType* const type = makeEntityType();
  return type;
}

} // namespace Vyx
