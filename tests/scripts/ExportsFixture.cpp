// A library for the checks of what a library exports: what they must find in it, and what they must
// let pass, with GCC and with Clang.
#include <limits>
#include <vector>

#define API __attribute__((visibility("default")))

namespace Fixture {

/// Data that a header marks, and that the test's list names.
struct API Switch {
  static bool on;
};
bool Switch::on = false;

/// Data that the list does not name.
API int counter = 0;

/// Its vtable and type information are data, which the C++ runtime needs.
class API Shape {
public:
  virtual ~Shape();
};
Shape::~Shape() = default;

struct API Item {
  int value;
};

/// A static of the standard library's, which both compilers export.
API int const* digits() { return &std::numeric_limits<int>::digits; }

#ifdef __clang__
API void clangAlone() {}
#else
API void gccAlone() {}
#endif

/// Data and a function of ours whose mangled names hold "St", as the standard library's own do.
namespace Status {
API int code = 0;
#ifdef __clang__
API void clangAlone() {}
#endif
} // namespace Status

} // namespace Fixture

#ifndef __clang__
/// A template of the standard library's, kept out of line by one compiler alone.
template class std::vector<Fixture::Item>;
#endif
