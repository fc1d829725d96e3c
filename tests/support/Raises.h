#pragma once

#include <gtest/gtest.h>

#include <string>

/// The text of the E that `action` raises, or a note that it raised none.
template <class E, class Action> std::string raised(Action action) {
  try {
    action();
  } catch (E const& error) {
    return error.what();
  }
  return "(nothing was raised)";
}

/// Expects `statement` to raise an `Exception` with exactly that text.
#define EXPECT_RAISES(statement, Exception, text)                                                  \
  EXPECT_EQ(raised<Exception>([&] { statement; }), text)
