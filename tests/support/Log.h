#pragma once

#include <sstream>
#include <string>
#include <utility>

/// Collects words, so that a test can compare a whole sequence of events with one string.
class Log {
public:
  /// Adds one word, made of the parts as a stream prints them.
  void add(auto const&... parts) {
    std::ostringstream word;
    (word << ... << parts);
    words_ += (words_.empty() ? "" : " ") + word.str();
  }
  /// The words since the last call, with blanks between them.
  std::string take() { return std::exchange(words_, {}); }

private:
  std::string words_;
};

/// The keys of a collection, in the order of iteration.
std::string keysOf(auto const& collection) {
  Log keys;
  for (auto const& entry : collection)
    keys.add(entry->fwkKey());
  return keys.take();
}
