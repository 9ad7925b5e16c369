// The host framework's base of master datasets: its destructor lives here, once.
#include "host/HXWMasterDataset.h"

HXWMasterDataset::~HXWMasterDataset() = default;
