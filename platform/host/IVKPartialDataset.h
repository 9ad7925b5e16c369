// IVKPartialDataset: the host's interface of a window of coordinates over a query result,
// made by a master dataset. The host asks it for an iterator over each edge's rows of the
// window and for an iterator over the window's cells; it owns what it receives and
// deletes the iterators before the partial dataset. A null iterator means there is none
// to give (an edge without rows in the window, no cells, or an operation not supported).
#pragma once

#include <cstdint>

#include "core/I18NString.h"
#include "host/IVKObject.h"

class IVKCellIterator;
class IVKEdgeIterator;

//! A window over a query result, as the host holds it.
class IVKPartialDataset : public IVKObject {
public:
    //! An iterator over the rows of the edge named `name`; null when there is none.
    virtual IVKEdgeIterator* GetEdgeIterator(const I18NString& name) = 0;
    //! An iterator over the rows of edge `index`; null when there is none.
    virtual IVKEdgeIterator* GetEdgeIterator(int32_t index) = 0;
    //! An iterator over the window's cells, on its first cell; null when there is none.
    virtual IVKCellIterator* GetCellIterator() = 0;
    //! Non-zero when the window holds nothing.
    virtual int IsEmpty() = 0;
    //! Asks the provider to pause the delivery; non-zero when it did.
    virtual int Pause() = 0;
};
