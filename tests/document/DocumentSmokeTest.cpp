/*
 * Constructs one document and spot-checks its item count, the root's name and the parent of item
 * 3.
 */
#include <gtest/gtest.h>

#include "document/ZonewrightDoc.h"
#include "tests/support/TestEnvironment.h"

namespace {
class DocumentSmoke : public zw::test::ProgramTest {};

TEST_F(DocumentSmoke, FreshDocumentHasTheFixedItems) {
  CZonewrightDoc doc;
  EXPECT_EQ(doc.ItemCount, 3);
  EXPECT_STREQ(doc.Items[0].Name, "Hierarchy");
  EXPECT_EQ(doc.Items[3].Parent, 2);
}
}  // namespace
