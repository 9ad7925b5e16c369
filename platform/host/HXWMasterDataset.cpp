// The host framework's bases of datasets: their destructors live here, once.
#include "host/HXWMasterDataset.h"

#include "host/HXWPartialDataset.h"

HXWMasterDataset::~HXWMasterDataset() = default;

HXWPartialDataset::~HXWPartialDataset() = default;
