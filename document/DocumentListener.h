// How the document tells the windows above it what changed. A window that
// shows the document (the hierarchy tree, the side pane, the view) listens
// to it; the document calls every listener in the order they started
// listening. A listener that goes away first stops listening by itself.
#pragma once

class CZonewrightDoc;

class IDocumentListener {
 public:
  IDocumentListener() = default;
  virtual ~IDocumentListener();
  IDocumentListener(const IDocumentListener&) = delete;
  IDocumentListener& operator=(const IDocumentListener&) = delete;

  // Starts listening to doc (null: to none), ending the earlier listening.
  void ListenTo(CZonewrightDoc* doc);
  CZonewrightDoc* ListenedDocument() const { return listened_; }

  // --- one item -----------------------------------------------------------
  // An item came into being or back to life (journal replay, undo): it wants
  // its node.
  virtual void ItemInserted(int item) { (void)item; }
  // A new item made by the user, displayed with its ancestors and current at
  // its level: it wants its node, shown and selected.
  virtual void ItemAdded(int item) { (void)item; }
  // The item has a new parent.
  virtual void ItemMoved(int item) { (void)item; }
  // The item's members changed: its icon and empty flag are to be recomputed.
  virtual void ItemIconChanged(int item) { (void)item; }
  virtual void ItemRenamed(int item) { (void)item; }
  // The item was deleted (its level is negative now).
  virtual void ItemDeleted(int item) { (void)item; }
  // The document file read the item's collapsed flag.
  virtual void ItemExpandStateRead(int item) { (void)item; }

  // --- the whole hierarchy --------------------------------------------------
  // Icons, check boxes and names of every item may have changed.
  virtual void ItemsRefreshed() {}
  // The hierarchy was replaced (a replay, a new document): build it again.
  virtual void TreeRebuilt() {}
  // The hierarchy is about to be rebuilt from nothing: drop every node.
  virtual void TreeCleared() {}

  // The document is closing; it may be destroyed right after.
  virtual void DocumentClosing() {}

 private:
  friend class CZonewrightDoc;
  CZonewrightDoc* listened_ = nullptr;
};
