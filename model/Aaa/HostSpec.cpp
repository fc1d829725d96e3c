/*
 * Converts a HostSpec to and from two forms: a text that valueToStrep writes and the first
 * constructor parses, and a binary stream with an operator and a constructor of its own. Writer
 * and reader of a form must change together.
 */
#include <Aaa/HostSpec.h>

namespace Aaa {
namespace {

/// Skips white space and tells whether the closing brace is next.
bool atClosingBrace(TextPosition& it, TextPosition const& end) {
  Vyx::needString(it, end, " ");
  // Must precede the dereference below, which needs a character to be left.
  if (it.upTo(end).empty())
    Vyx::throwRangeException("premature end of value type HostSpec");
  return *it == '}';
}

} // namespace

HostSpec::HostSpec(TextPosition& it, TextPosition const& end) {
  // The space in a literal also matches no space at all: valueToStrep writes the bracket directly
  // after Value.
  for (char const* literal : {" Value", " (", " 'Aaa::HostSpec'", " ,", " **", " {"})
    Vyx::needString(it, end, literal);
  // Pairs may come in any order or be left out. A repeated key overwrites, so port 49 followed by
  // port 50 leaves 50.
  for (bool first = true; !atClosingBrace(it, end); first = false) {
    if (!first)
      Vyx::needString(it, end, ", ");
    readPair(it, end);
  }
  Vyx::needString(it, end, "} ");
  Vyx::needString(it, end, ") ");
}

void HostSpec::readPair(TextPosition& it, TextPosition const& end) {
  Vyx::String8 const key = Vyx::sequenceToValue(it, end, static_cast<Vyx::String8*>(nullptr));
  Vyx::needString(it, end, " : ");
  if (key == "hostname")
    hostname_ = Vyx::readField<Vyx::String8>(key.view(), it, end);
  else if (key == "port")
    port_ = Vyx::readField<std::uint16_t>(key.view(), it, end);
  else if (key == "acctPort")
    acctPort_ = Vyx::readField<std::uint16_t>(key.view(), it, end);
  else if (key == "vrf")
    vrf_ = Vyx::readField(key.view(), [&] { return L3::VrfName(it, end); });
  else
    Vyx::throwRangeException(Vyx::concat({"HostSpec has no such attribute: ", key.view()}).view());
}

// Members are initialized in the order the class declares them, whatever this list says, and that
// order must match the one in which the stream operator writes.
HostSpec::HostSpec(Vyx::NboAttrLog::In* in, Vyx::StreamBogon bogon)
    : hostname_(in->nextString()), port_(in->nextU16()), acctPort_(in->nextU16()), vrf_(in, bogon) {
}

Vyx::String8 valueToStrep(HostSpec const& spec) {
  // The views point into temporary strings that live until this full expression ends, so the
  // concatenation has to happen within it.
  return Vyx::concat(
      {"Value('Aaa::HostSpec', ** {'hostname': ", Vyx::valueToStrep(spec.hostname()).view(),
       ", 'port': ", Vyx::valueToStrep(spec.port()).view(),
       ", 'acctPort': ", Vyx::valueToStrep(spec.acctPort()).view(),
       ", 'vrf': ", L3::valueToStrep(spec.vrf()).view(), "})"});
}

std::ostream& operator<<(std::ostream& stream, HostSpec const& spec) {
  return stream << valueToStrep(spec);
}

OutPtr const& operator<<(OutPtr const& out, HostSpec const& spec) {
  return out << spec.hostname() << spec.port() << spec.acctPort() << spec.vrf();
}

HostGroupMember::HostGroupMember(TextPosition& it, TextPosition const& end)
    : spec_(Vyx::readField("spec", [&] { return HostSpec(it, end); })) {}

} // namespace Aaa
