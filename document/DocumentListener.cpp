// The document's list of listeners: joining, leaving, and a document that
// goes away first leaving every listener without one.
#include "document/DocumentListener.h"

#include <algorithm>

#include "document/ZonewrightDoc.h"

IDocumentListener::~IDocumentListener() { ListenTo(nullptr); }

void IDocumentListener::ListenTo(CZonewrightDoc* doc) {
  if (listened_ == doc) return;
  if (listened_) {
    auto& list = listened_->listeners_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  listened_ = doc;
  if (doc) doc->listeners_.push_back(this);
}

bool CZonewrightDoc::IsListening(const IDocumentListener* listener) const {
  return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

CZonewrightDoc::RefreshBatch::RefreshBatch(CZonewrightDoc& doc) : doc_(doc) { ++doc_.refreshBatches_; }

CZonewrightDoc::RefreshBatch::~RefreshBatch() {
  if (--doc_.refreshBatches_ == 0) doc_.Notify(&IDocumentListener::ItemsRefreshed);
}
