// The host's master-dataset interface: its destructor lives here, once.
#include "host/IVKMasterDataset.h"

IVKMasterDataset::~IVKMasterDataset() = default;
