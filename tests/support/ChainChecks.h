// Checks the links that hold the hierarchy and the alignment together: every
// child chain and member chain doubly linked and ending at its owner's last
// child, every live item in exactly its parent's chain and reachable from the
// root, every unit in exactly the member chain of its item. Written apart
// from the document's own walks so that it can judge them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CZonewrightDoc;

namespace zw::test {

// Every broken link found, in words; empty when the chains are consistent.
// At most `limit` problems are reported.
std::vector<std::string> ChainProblems(const CZonewrightDoc& doc, size_t limit = 20);

// For EXPECT_TRUE(ChainsConsistent(doc)): lists the problems on failure.
testing::AssertionResult ChainsConsistent(const CZonewrightDoc& doc);

// The child items of `parent` in chain order (bounded by the item count).
std::vector<int> ChildItems(const CZonewrightDoc& doc, int parent);
// The members of item `item` in chain order (bounded by the unit count).
std::vector<int> MemberUnits(const CZonewrightDoc& doc, int item);

}  // namespace zw::test
