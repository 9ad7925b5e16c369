// The master dataset's frame: its query, its mode and its place among the query's live datasets.
#include "delivery/OVRAMasterDataset.h"

#include "query/OVRAQuery.h"

OVRAMasterDataset::OVRAMasterDataset(OVRAQuery* query, uint32_t mode) : m_query(query), m_mode(mode) {
    m_query->DatasetMade();
}

OVRAMasterDataset::~OVRAMasterDataset() { m_query->DatasetDeleted(); }
