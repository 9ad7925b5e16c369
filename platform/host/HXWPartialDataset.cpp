// The host framework's base of partial datasets: its destructor lives here, once.
#include "host/HXWPartialDataset.h"

HXWPartialDataset::~HXWPartialDataset() = default;
