/*
 * Checks the value types in their two outside forms: text, as written by valueToStrep and streams
 * and read back by parsing, and bytes, as written to and read from the log. Small helpers turn one
 * expected value, text and hex string into a round trip through both. The remaining tests feed in
 * limits, malformed text and cut-off input, and compare the messages. Some range checks hold for
 * text and constructors but not for values from the log.
 */
#include "tests/support/Bytes.h"
#include "tests/support/Raises.h"

#include <Aaa.h>
#include <AaaPlugin.h>

#include <cmath>
#include <locale>

namespace {

using namespace Aaa;
using namespace std::literals;
using AaaPlugin::Timeout;
using L3::VrfName;
using Vyx::RangeException;
using Vyx::String8;

constexpr char const* badIndex =
    "MethodIndex::value < MethodIndex::min or > MethodIndex::max not allowed";
constexpr char const* badTimeout = "Timeout::value < 1.0 or > 1000.0 not allowed";

// Enumerations are read by the free function sequenceToValue, whose last argument selects the
// overload by its type; other types have a constructor that reads. Both move the iterator on, so
// rest tells exactly where reading stopped.
template <class T> T parse(String8 const& text, std::string_view rest = "") {
  auto it = text.begin();
  T value;
  if constexpr (std::is_enum_v<T>)
    value = sequenceToValue(it, text.end(), &value);
  else
    value = T(it, text.end());
  EXPECT_EQ(it.rest(), rest) << text;
  return value;
}

template <class T> T decode(std::string const& hex) {
  auto bytes = fromHex(hex);
  Vyx::NboAttrLog::In in(bytes);
  T value(&in, Vyx::StreamBogon{});
  // Nothing may be left over: a value has to consume exactly the bytes it is given.
  EXPECT_EQ(in.unread(), 0U) << hex;
  return value;
}

/// As a stream prints it whose locale writes 1.234,5.
std::string printed(auto const& value) {
  // With this locale a plain number would come out as 1.812 or 2,5, so a type whose output
  // followed the stream's locale would fail the comparison.
  struct Continental : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
  };
  std::ostringstream stream;
  // The locale takes ownership of the facet and deletes it with its last user.
  stream.imbue(std::locale(stream.getloc(), new Continental));
  stream << value;
  return stream.str();
}

template <class T> void expectLogForm(T const& value, char const* hex) {
  auto const out = Vyx::makePtr<Vyx::NboAttrLog::Out>();
  EXPECT_BYTES((out << value)->pending(), hex);
  EXPECT_TRUE(decode<T>(hex) == value) << hex;
  // The value must differ from a default one, or a decoder that read nothing into it would pass
  // too.
  EXPECT_FALSE(T() == value) << hex;
}

template <class T> void expectForms(T const& value, std::string const& text, char const* hex) {
  EXPECT_EQ(valueToStrep(value), text);
  EXPECT_EQ(printed(value), text);
  // Text follows the value directly, to show that the parser stops at its end and leaves the rest.
  EXPECT_EQ(parse<T>(text + ", more", ", more"), value);
  expectLogForm(value, hex);
}

std::string specText(std::string const& body) {
  return "Value('Aaa::HostSpec', ** {" + body + "})";
}

TEST(Values, HaveATextFormAndAFormOnTheLog) {
  expectForms(UserId(4294967295), "4294967295", "ffffffff");
  expectForms(SessionId(1234), "1234", "000004d2");
  expectForms(MethodIndex(8), "8", "00000008");
  // The string view literal keeps the zero byte, so the length is 3 and the bytes are 61 27 00. In
  // the text form the quote and the zero byte are escaped.
  expectForms(AuthenMethod("a'\0"sv), R"('a\'\x00')", "00000003 612700");
  expectForms(AuthzMethod("z"), "'z'", "00000001 7a");
  expectForms(AcctMethod("c"), "'c'", "00000001 63");
  expectForms(Timeout(2.5), "2.5", "4004000000000000");
  expectForms(VrfName("v"), "'v'", "00000001 76");
  // The range has its log form checked, but no text form.
  expectLogForm(HostGroup::MemberMetadata(1, 2), "00000001 00000002");

  HostSpec const spec("h", 1812, 65535, VrfName("v"));
  char const* const text =
      "Value('Aaa::HostSpec', ** {'hostname': 'h', 'port': 1812, 'acctPort': 65535, 'vrf': 'v'})";
  // Ports take two bytes each, high byte first: 1812 is 0714 and 65535 is ffff. Strings start with
  // a four-byte length.
  expectForms(spec, text, "00000001 68 0714 ffff 00000001 76");
  expectForms(HostGroupMember(spec), text, "00000001 68 0714 ffff 00000001 76");
}

TEST(Values, AnIdMayBeSignedButMustFit32Bits) {
  // Negative text wraps into the unsigned range: -1 becomes 4294967295, and -2147483648, the
  // lowest accepted, becomes 2147483648.
  EXPECT_EQ(parse<UserId>("-1").value(), 4294967295U);
  EXPECT_EQ(parse<SessionId>("-2147483648").value(), 2147483648U);
  // The last number is 2 to the 64th plus 1, which would turn into a valid 1 if the parser let 64
  // bits overflow.
  for (char const* text : {"4294967296", "-2147483649", "18446744073709551617"}) {
    EXPECT_RAISES(parse<UserId>(text), RangeException, "value: number out of range");
    EXPECT_RAISES(parse<SessionId>(text), RangeException, "value: number out of range");
  }
  // As signed numbers the second id would be -1 and come first.
  EXPECT_LT(UserId(1), UserId(4294967295));
}

TEST(Values, UnreadableTextIsNamedAfterItsField) {
  EXPECT_RAISES(parse<UserId>("x"), RangeException, "value: expected a number");
  EXPECT_RAISES(parse<MethodIndex>(""), RangeException, "value: expected a number");
  EXPECT_RAISES(parse<Timeout>("'5'"), RangeException, "value: expected a number");
  EXPECT_RAISES(parse<AcctMethod>("'open"), RangeException, "value: unterminated string");
  // Field names are stacked from the outside in: the member's spec, then the port within it.
  EXPECT_RAISES(parse<HostGroupMember>(specText("'port': x")), RangeException,
                "spec: port: expected a number");
}

TEST(Values, AMethodIndexIsAtMost8UnlessItComesFromTheLog) {
  EXPECT_RAISES(MethodIndex(9), RangeException, badIndex);
  // Cut down to 32 bits, 4294967297 would be 1 and pass, and so would the last number after a
  // 64-bit overflow.
  for (char const* text : {"9", "-1", "4294967297", "18446744073709551617"})
    EXPECT_RAISES(parse<MethodIndex>(text), RangeException, badIndex) << text;

  auto index = decode<MethodIndex>("00000009");
  // The index already holds 9, so setting 9 again is accepted although it is above 8. A different
  // value is checked: 10 is refused and 3 is taken.
  index.valueIs(9);
  EXPECT_RAISES(index.valueIs(10), RangeException, badIndex);
  EXPECT_EQ(index.value(), 9U);
  index.valueIs(3);
  EXPECT_EQ(index.value(), 3U);
}

TEST(Values, ATimeoutIsFrom1To1000UnlessItComesFromTheLog) {
  EXPECT_EQ(parse<Timeout>("1").value(), 1.0);
  EXPECT_EQ(parse<Timeout>("1e3").value(), 1000.0);
  // This is the largest double below 1.0, so the lower limit is exact. In the list below,
  // 1000.0000000000001 reads as the first double above 1000.
  EXPECT_RAISES(Timeout(std::nextafter(1.0, 0.0)), RangeException, badTimeout);
  for (char const* text : {"0.5", "1000.0000000000001", "-5", "nan", "inf"})
    EXPECT_RAISES(parse<Timeout>(text), RangeException, badTimeout) << text;

  auto const config = AaaPlugin::configFactory("config");
  // The bytes are those of 0.5, below the minimum that text and constructors enforce.
  config->timeoutIs(decode<Timeout>("3fe0000000000000"));
  EXPECT_EQ(config->timeout().value(), 0.5);
  config->timeoutIs(decode<Timeout>("7ff8000000000000"));
  // Even setting the timeout to itself counts as a change here, which makes the third version.
  config->timeoutIs(config->timeout());
  EXPECT_EQ(config->version(), 3U) << "not a number, so never equal";
}

TEST(HostSpec, IsOrderedFieldByField) {
  // Neighbours differ so that an earlier field outweighs later ones: "a" comes first despite its
  // larger port, and acctPort 1 comes before 2 despite the later vrf. Port 40000 must follow 1,
  // which it would not as a signed 16-bit number.
  HostSpec const ascending[] = {{"a", 65535, 9, VrfName("z")},
                                {"b", 1, 9, VrfName("z")},
                                {"b", 40000, 1, VrfName("z")},
                                {"b", 40000, 2, VrfName("y")},
                                {"b", 40000, 2, VrfName("z")}};
  for (HostSpec const& a : ascending) {
    for (HostSpec const& b : ascending) {
      // The array is in ascending order, so the addresses of two elements give the expected
      // result.
      EXPECT_EQ(a < b, &a < &b) << a << " and " << b;
      EXPECT_EQ(a == b, &a == &b) << a << " and " << b;
    }
  }
}

TEST(HostSpec, FieldsMayBeMissingRepeatedOrInAnyOrder) {
  EXPECT_EQ(parse<HostSpec>("Value('Aaa::HostSpec',**{})"), HostSpec("", 0, 0, {}));
  // The last of two ports wins, and the closing characters inside the quoted hostname do not end
  // the value.
  EXPECT_EQ(parse<HostSpec>(specText("'vrf':'v','port':1,'hostname':'})','port':2")),
            HostSpec("})", 2, 0, VrfName("v")));
  // Blanks, line breaks and double quotes are accepted. The blank after the closing bracket is
  // consumed as well, which leaves just "x".
  EXPECT_EQ(
      parse<HostSpec>(" Value ( 'Aaa::HostSpec' , ** {\n\"acctPort\" : 3 , 'port': 4 } ) x", "x"),
      HostSpec("", 4, 3, {}));
}

TEST(HostSpec, BadTextIsRefused) {
  // Pairs of a text and the message it must raise. Errors inside a field start with its name,
  // those in the structure around the fields do not. The vrf in the last pair is one character
  // over the limit of 100.
  std::pair<std::string, char const*> const cases[] = {
      {"Value('Aaa::Other', ** {})", "expected \" 'Aaa::HostSpec'\""},
      {"Value('Aaa::HostSpec', ** { ", "premature end of value type HostSpec"},
      {"Value('Aaa::HostSpec', ** {'port': 1", "premature end of value type HostSpec"},
      {specText("'host': 'h'"), "HostSpec has no such attribute: host"},
      {specText("'port': 1 'acctPort': 2"), "expected \", \""},
      {specText("'port': 1,"), "expected a quoted string"},
      {specText("'port' 1"), "expected \" : \""},
      {specText("'hostname': h"), "hostname: expected a quoted string"},
      {specText("'port': 70000"), "port: number out of range"},
      {specText("'port': -1"), "port: number out of range"},
      {specText("'acctPort': 65536"), "acctPort: number out of range"},
      {specText("'vrf': '" + std::string(101, 'v') + "'"),
       "vrf: VrfName::bytes > 100 not allowed"}};
  for (auto const& each : cases)
    EXPECT_RAISES(parse<HostSpec>(each.first), RangeException, each.second) << each.first;
}

TEST(HostSpec, NothingIsReadBeyondTheEnd) {
  String8 const text = specText(R"('hostname': 'a\x00\'', 'port': 49, 'vrf': 'v')");
  // Tries each shortened length, from nothing up to all but the last character. The text goes on
  // in memory behind end, so a parser that ran past it would find valid input and not throw.
  for (auto end = text.begin(); !end.atEnd(); ++end) {
    auto it = text.begin();
    EXPECT_THROW(HostSpec(it, end), RangeException) << end.offset();
    EXPECT_LE(it.offset(), end.offset());
  }
  // The vrf claims two bytes, but one follows.
  EXPECT_THROW(decode<HostSpec>("00000000 0031 0000 00000002 76"), Vyx::AttrLogRecordException);
  // Length 65 in hex is 101, and 202 hex digits supply that many bytes. The limit on a vrf name
  // thus holds for the log too, unlike that on a method index.
  EXPECT_RAISES(decode<HostSpec>("00000000 0031 0000 00000065" + std::string(202, '7')),
                RangeException, "VrfName::bytes > 100 not allowed");
}

template <class E>
void expectEnumeration(E (*byNumber)(std::uint32_t), E (*byName)(String8 const&),
                       std::string const& type,
                       std::vector<std::pair<E, std::string>> const& names) {
  // The names must be listed in numeric order from 0. After the loop this is the first number
  // without a name, which the checks below rely on.
  std::uint32_t number = 0;
  for (auto const& [value, name] : names) {
    EXPECT_EQ(byNumber(number++), value);
    EXPECT_EQ(byName(name), value);
    EXPECT_EQ(printed(value), name);
    EXPECT_EQ(valueToStrep(value), "'" + name + "'");
    EXPECT_EQ(parse<E>("'" + name + "'"), value);
  }
  EXPECT_RAISES(byNumber(number), RangeException, type);
  // A trailing zero byte makes it a different name, so the comparison has to cover the full
  // length.
  EXPECT_RAISES(byName(names[0].second + '\0'), RangeException, type);
  EXPECT_EQ(stringValue(E(number)), type + "(" + std::to_string(number) + ")");
  // A number without a name is shown as signed, so 4294967295 appears as -1, and this text cannot
  // be read back.
  EXPECT_EQ(valueToStrep(E(4294967295)), "'" + type + "(-1)'");
  EXPECT_RAISES(parse<E>("'" + type + "(-1)'"), RangeException, type);
  EXPECT_RAISES(parse<E>(names[0].second), RangeException, "expected a quoted string");
}

TEST(Enumerations, ConvertBetweenNumbersAndNames) {
  // The same overloaded function is passed twice; the parameter types pick the form by number and
  // the form by name.
  expectEnumeration<SessionState>(SessionStateInstance, SessionStateInstance, "SessionState",
                                  {{pending, "pending"}, {established, "established"}});
  expectEnumeration<AcctAction>(AcctActionInstance, AcctActionInstance, "AcctAction",
                                {{none, "none"}, {startStop, "startStop"}, {stopOnly, "stopOnly"}});
  expectEnumeration<HostGroupType>(HostGroupTypeInstance, HostGroupTypeInstance, "HostGroupType",
                                   {{unknown, "unknown"}, {tacacs, "tacacs"}, {radius, "radius"}});
  // Upper and lower case count as different.
  EXPECT_RAISES(SessionStateInstance("Pending"), RangeException, "SessionState");
}

} // namespace
