// The hash index of the text table answers exactly as a search from the table's start.
#include <gtest/gtest.h>

#include <random>

#include "script/TextTable.h"

namespace {

int32_t LinearFind(const script::TextTable& table, std::string_view text) {
  for (int32_t i = 0; i < table.Count(); ++i)
    if (table.At(i) == text) return i;
  return -1;
}

TEST(TextTable, IndicesMatchTheLinearSearch) {
  std::mt19937 random(7);
  script::TextTable table(100000);
  for (int i = 0; i < 20000; ++i) {
    std::string text = "t" + std::to_string(random() % 3000);
    if (random() % 3 == 0) {
      table.Add(text);  // a message text: always a new entry
    } else {
      int32_t found = table.Find(text);
      ASSERT_EQ(found, LinearFind(table, text)) << text;
      if (found < 0) table.Add(text);
    }
  }
  for (int i = 0; i < 3000; ++i) {
    std::string text = "t" + std::to_string(i);
    EXPECT_EQ(table.Find(text), LinearFind(table, text)) << text;
  }
}

TEST(TextTable, StoredFormAndCapacity) {
  constexpr int32_t kCapacity = 500;
  script::TextTable table(kCapacity);
  EXPECT_EQ(table.Add("ab"), 0);
  EXPECT_EQ(table.Add("c"), 1);
  EXPECT_EQ(table.Stored(), std::string("ab\0c\0", 5));
  EXPECT_EQ(table.At(1), "c");
  for (int i = 2; i < kCapacity - 1; ++i) ASSERT_EQ(table.Add("x"), i);
  EXPECT_EQ(table.Add("x"), -1);  // storing the entry that would make kCapacity fails
  EXPECT_EQ(table.Count(), kCapacity - 1);
}

}  // namespace
