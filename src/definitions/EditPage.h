#pragma once

class DataSet;
class VerticalGrid;

// The edit pages of the company and user windows: what "Kapat" has to ask about.
namespace EditPage {

// Whether the record open on the page holds anything to save or give up: a record added
// (posted at once, so it is new even with nothing typed), a value changed, or text typed
// that has not reached its field yet. A record opened for a change and left as it was
// has nothing, and "Kapat" then simply closes.
bool hasUnsavedWork(bool added, const DataSet &record, const VerticalGrid &page);

} // namespace EditPage
