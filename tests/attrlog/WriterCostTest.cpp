/*
 * Mounts entities on a sender and measures what their changes cost in heap allocations, records
 * and bytes pending in the output buffer. Changes that find room are written at once, while others
 * wait as marks until the buffer is drained, when the latest value is read. Where allocations are
 * counted, strings and first marks are made beforehand, so that only the writer's own cost shows.
 */
#include "tests/attrlog/Sender.h"
#include "tests/support/Allocations.h"

namespace {

using namespace Aaa;
using namespace Records;

using WriterCost = SenderTest;

TEST_F(WriterCost, AChangeThatIsWrittenAtOnceAllocatesNothing) {
  mount(status), mount(methods), mount(group), mount(property);
  auto const account = status->accountIs("ops", UserId(1));
  auto const login = status->sessionIs(SessionId(1));
  status->useridIs(account);
  status->pidToSessionIs(1, login);
  methods->methodIs(MethodIndex(0), AuthenMethod("local"));
  group->memberEnq(server("a"));
  Vyx::String8 const key = "key";
  Vyx::String8 const value = std::string(30'000, 'v');
  property->attrIs(key, "");
  // Takes out the records of the setup, so that the 9 expected below are one for each change in
  // the lambda.
  written();

  auto const changes = [&] {
    login->sessionPidIs(1);
    login->serviceIs(value);
    login->accountIs(account);
    property->attrIs(key, value);
    methods->methodNotify(MethodIndex(0));
    group->memberNotify(0);
    status->useridNotify(UserId(1));
    status->pidToSessionDel(1);
    status->sessionDel(SessionId(1));
  };
  EXPECT_EQ(ALLOCATIONS(changes()), 0U);
  EXPECT_EQ(written().size(), 9U);
}

TEST_F(WriterCost, TheBufferIsReusedThoughItNeverEmpties) {
  mount(session);
  session->sessionPidIs(1);
  auto const changes = [&] {
    for (std::uint32_t value = 2; value <= 100'000; ++value) {
      session->sessionPidIs(value);
      // A record of this kind takes 32 bytes, so each pass removes as much as it writes, and the
      // record from before the loop keeps one pending throughout.
      out->consume(32);
    }
  };
  EXPECT_EQ(ALLOCATIONS(changes()), 0U);
  EXPECT_RECORDS(written(), fixed(3, 267, u32(100'000)));
}

TEST_F(WriterCost, ALongTextIsNotCopied) {
  mount(config), mount(property);
  Vyx::String8 const value = std::string(1'000'000, 'v');
  std::size_t sent = 0;
  HeapUse const use = heapUseOf([&] {
    config->shellIs(value);
    property->attrIs("k", value);
    // The flow-outs run first, to refill the buffer, and the loop ends only when they leave
    // nothing pending.
    while (demuxer->runFlowOuts(), !out->pending().empty()) {
      sent += out->pending().size();
      out->consume(out->pending().size());
    }
  });
  EXPECT_GT(sent, 2'000'000U);
  EXPECT_LT(use.bytes, 4096U);
}

TEST_F(WriterCost, AMillionChangesCostOneMarkAndOneRecord) {
  mount(session), mount(property);
  Vyx::String8 const key = "k";
  Vyx::String8 const values[] = {"even", "odd"};
  auto const change = [&](std::uint32_t number) {
    session->sessionPidIs(number);
    session->ttyIs(values[number % 2]);
    property->attrIs(key, values[number % 2]);
  };
  fill();
  // The first marks may allocate, so they are made before counting starts. The last number,
  // 1,000,000, is even and selects `values[0]`.
  change(1), change(2);
  EXPECT_EQ(
      ALLOCATIONS(for (std::uint32_t number = 3; number <= 1'000'000; ++number) change(number)),
      0U);
  EXPECT_RECORDS(drained(), fixed(3, 267, u32(1'000'000)), {3, 269, chunk("even")},
                 abortMarker(5, 258), {5, 258, text("k") + chunk("even")});
}

TEST_F(WriterCost, TheBufferStaysWithinItsSizeWhileThePeerDoesNotRead) {
  mount(status);
  for (std::uint32_t id = 0; id < 2000; ++id) {
    auto const login = status->sessionIs(SessionId(id));
    login->ttyIs(std::string(1000, 't'));
    login->propertyIs("p")->attrIs("k", "v");
    status->pidToSessionIs(id, login);
    demuxer->runFlowOuts();
  }
  // The 2000 texts of 1000 bytes come to 2,000,000, far above this limit of 262,144, so most must
  // wait.
  EXPECT_LE(out->pending().size(), 0x40000U);
  List const all = drained();
  auto const isLastValue = [](Record const& each) {
    return each.payload == text("k") + chunk("v");
  };
  EXPECT_EQ(std::count_if(all.begin(), all.end(), isLastValue), 2000);
}

TEST_F(WriterCost, TheLongestRecordsExceedTheBufferByLessThanTheDocumentedConstant) {
  mount(status);
  leaveRoom(recordRoom);
  // The name leaves 63 bytes for the rest of a record of 131,072.
  status->useridIs(Vyx::makePtr<Account>(std::string(131'009, 'n'), UserId(1)));
  status->nextSessionIdIs(SessionId(2));
  demuxer->runFlowOuts();
  EXPECT_LT(out->pending().size(), 0x40000U + 131'072U);
  List const records = written();
  ASSERT_EQ(records.size(), 2U);
  EXPECT_EQ(encode({records[0]}).size(), 131'072U);
}

} // namespace
