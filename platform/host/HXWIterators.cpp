// The host framework's bases of iterators: their destructors live here, once.
#include "host/HXWIterators.h"

HXWEdgeIterator::~HXWEdgeIterator() = default;
HXWCellIterator::~HXWCellIterator() = default;
