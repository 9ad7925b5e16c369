// The host framework's bases of iterators: their destructors and the row copy the host
// keeps for itself live here, once.
#include "host/HXWIterators.h"

HXWEdgeIterator::~HXWEdgeIterator() = default;
IVKRowCopy* HXWEdgeIterator::ProviderGetRowCopy() { return nullptr; }

HXWCellIterator::~HXWCellIterator() = default;
IVKRowCopy* HXWCellIterator::ProviderGetRowCopy() { return nullptr; }
