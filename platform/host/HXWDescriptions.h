// The host framework's description objects of a result, as a master dataset builds them:
//   HXWColumnInfo   one column of a rowset; counted, since the rowsets of one dimension
//                   share their columns;
//   HXWRowsetInfo   base of a provider's rowset description: its name, counts, related
//                   rowset ids, columns and level descriptions;
//   HXWEdgeInfo     base of a provider's edge description: its coordinate count and rowsets;
//   HXWDatasetInfo  the whole description: the edges and the cell rowset.
// Each object keeps the values given to its constructor. The dataset description owns its
// edges and cell rowset, an edge its rowsets, a rowset its level descriptions and a count
// of each column; the host owns the dataset description and deletes it whole. The
// numbers and texts whose meaning is the host's are kept as given.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/BRNReferenceCount.h"
#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "host/HXWLevelInfo.h"
#include "host/HXWRequestContext.h"
#include "host/IVKDescriptions.h"

class IVKMasterDataset;

//! The host's description of one column of a rowset.
class HXWColumnInfo : public BRNReferenceCount {
public:
    //! A column of `owner`'s result: data type, name, nullable flag and width, then numbers
    //! and texts for the host (`buffer` may be null).
    HXWColumnInfo(IVKMasterDataset* owner, int32_t dataType, const I18NString& name, int nullable, int32_t width,
                  int32_t number1, int32_t number2, const I18NString& text1, const I18NString& caption,
                  const I18NString& currency, const I18NString& text2, const char* buffer, const I18NString& text3,
                  int32_t number3)
        : m_owner(owner), m_dataType(dataType), m_name(name), m_nullable(nullable), m_width(width),
          m_number1(number1), m_number2(number2), m_text1(text1), m_caption(caption), m_currency(currency),
          m_text2(text2), m_buffer(buffer), m_text3(text3), m_number3(number3) {}

    IVKMasterDataset* GetOwner() const { return m_owner; }
    int32_t GetDataType() const { return m_dataType; }
    const I18NString& GetName() const { return m_name; }
    int IsNullable() const { return m_nullable; }
    //! The width in bytes; -1 for a text.
    int32_t GetWidth() const { return m_width; }
    //! The caption the host shows.
    const I18NString& GetCaption() const { return m_caption; }
    //! The currency code of the column's values; empty when none.
    const I18NString& GetCurrency() const { return m_currency; }
    //! The arguments whose meaning is the host's, in order.
    int32_t GetNumber1() const { return m_number1; }
    int32_t GetNumber2() const { return m_number2; }
    int32_t GetNumber3() const { return m_number3; }
    const I18NString& GetText1() const { return m_text1; }
    const I18NString& GetText2() const { return m_text2; }
    const I18NString& GetText3() const { return m_text3; }
    const char* GetBuffer() const { return m_buffer; }

private:
    IVKMasterDataset* m_owner;
    int32_t m_dataType;
    I18NString m_name;
    int m_nullable;
    int32_t m_width;
    int32_t m_number1;
    int32_t m_number2;
    I18NString m_text1;
    I18NString m_caption;
    I18NString m_currency;
    I18NString m_text2;
    const char* m_buffer;
    I18NString m_text3;
    int32_t m_number3;
};

//! The host's base of a provider's rowset description.
class HXWRowsetInfo : public IVKRowsetInfo, public HXWRequestContext {
public:
    using Columns = std::vector<BRNSmartPointer<HXWColumnInfo>>;
    using LevelInfos = std::vector<std::unique_ptr<HXWLevelInfo>>;

    //! A rowset of `owner`'s result; it takes over the level descriptions.
    HXWRowsetInfo(IVKMasterDataset* owner, const I18NString& name, int32_t numColumns, int32_t numRows,
                  int32_t childRowsetId, int32_t parentRowsetId, int32_t nextRowsetId, int32_t headerRowsetId,
                  int32_t footerRowsetId, Columns columns, LevelInfos levelInfos, int measure, int time,
                  const I18NString& text);
    ~HXWRowsetInfo() override;

    //! The master dataset the description belongs to.
    IVKMasterDataset* GetOwner() const { return m_owner; }
    //! The text given last to the constructor, kept for the host.
    const I18NString& GetText() const { return m_text; }
    //! The number of level descriptions.
    int32_t GetNumLevels() const { return static_cast<int32_t>(m_levelInfos.size()); }

    // --- host entry points; each calls the provider operation of the same name
    const I18NString& GetName() final { return ProviderGetName(); }
    int32_t GetNumColumns() final { return ProviderGetNumColumns(); }
    int32_t GetNumRows() final { return ProviderGetNumRows(); }
    int32_t GetChildRowsetId() final { return ProviderGetChildRowsetId(); }
    int32_t GetParentRowsetId() final { return ProviderGetParentRowsetId(); }
    int32_t GetNextRowsetId() final { return ProviderGetNextRowsetId(); }
    int32_t GetHeaderRowsetId() final { return ProviderGetHeaderRowsetId(); }
    int32_t GetFooterRowsetId() final { return ProviderGetFooterRowsetId(); }
    HXWColumnInfo* GetColumnInfo(int32_t index) final { return ProviderGetColumnInfo(index); }
    HXWLevelInfo* GetLevelInfo(int32_t index) final { return ProviderGetLevelInfo(index); }
    int IsMeasureRowSet() final { return ProviderIsMeasureRowSet(); }
    int IsTimeRowSet() final { return ProviderIsTimeRowSet(); }

protected:
    // --- provider operations; by default each answers what the constructor was given
    virtual const I18NString& ProviderGetName() { return m_name; }
    virtual int32_t ProviderGetNumColumns() { return m_numColumns; }
    virtual int32_t ProviderGetNumRows() { return m_numRows; }
    //! The rowset's id, which only the provider knows.
    virtual int32_t ProviderGetRowsetId() = 0;
    virtual int32_t ProviderGetChildRowsetId() { return m_childRowsetId; }
    virtual int32_t ProviderGetParentRowsetId() { return m_parentRowsetId; }
    virtual int32_t ProviderGetNextRowsetId() { return m_nextRowsetId; }
    virtual int32_t ProviderGetHeaderRowsetId() { return m_headerRowsetId; }
    virtual int32_t ProviderGetFooterRowsetId() { return m_footerRowsetId; }
    //! The column at `index`; null outside the columns.
    virtual HXWColumnInfo* ProviderGetColumnInfo(int32_t index);
    //! The level description at `index`; null outside the levels.
    virtual HXWLevelInfo* ProviderGetLevelInfo(int32_t index);
    virtual int ProviderIsMeasureRowSet() { return m_measure; }
    virtual int ProviderIsTimeRowSet() { return m_time; }

    //! Replaces the row count the base keeps.
    void KeepNumRows(int32_t rows) { m_numRows = rows; }
    //! Replaces the child rowset id the base keeps.
    void KeepChildRowsetId(int32_t id) { m_childRowsetId = id; }

private:
    IVKMasterDataset* m_owner;
    I18NString m_name;
    int32_t m_numColumns;
    int32_t m_numRows;
    int32_t m_childRowsetId;
    int32_t m_parentRowsetId;
    int32_t m_nextRowsetId;
    int32_t m_headerRowsetId;
    int32_t m_footerRowsetId;
    Columns m_columns;
    LevelInfos m_levelInfos;
    int m_measure;
    int m_time;
    I18NString m_text;
};

//! The host's base of a provider's edge description.
class HXWEdgeInfo : public IVKEdgeInfo, public HXWRequestContext {
public:
    using Rowsets = std::vector<std::unique_ptr<HXWRowsetInfo>>;

    //! An edge of `owner`'s result; it takes over the rowsets.
    HXWEdgeInfo(IVKMasterDataset* owner, int32_t numCoordinates, int32_t numRowsets, Rowsets rowsets,
                const I18NString& name, const I18NString& text);
    ~HXWEdgeInfo() override;

    //! The master dataset the description belongs to.
    IVKMasterDataset* GetOwner() const { return m_owner; }
    //! The text given to the constructor, kept for the host.
    const I18NString& GetText() const { return m_text; }

    // --- host entry points; each calls the provider operation of the same name
    int32_t GetNumCoordinates(int recompute) final { return ProviderGetNumCoordinates(recompute); }
    int32_t GetNumRowsets() final { return ProviderGetNumRowsets(); }
    IVKRowsetInfo* GetRowsetInfo(int32_t index) final { return ProviderGetRowsetInfo(index); }
    const I18NString& GetName() final { return ProviderGetName(); }

protected:
    // --- provider operations; by default each answers what the constructor was given
    virtual int32_t ProviderGetNumCoordinates(int) { return m_numCoordinates; }
    virtual int32_t ProviderGetNumRowsets() { return m_numRowsets; }
    //! The rowset at `index`; null outside the rowsets.
    virtual IVKRowsetInfo* ProviderGetRowsetInfo(int32_t index);
    virtual const I18NString& ProviderGetName() { return m_name; }

    //! Replaces the coordinate count the base keeps.
    void KeepNumCoordinates(int32_t count) { m_numCoordinates = count; }

private:
    IVKMasterDataset* m_owner;
    int32_t m_numCoordinates;
    int32_t m_numRowsets;
    Rowsets m_rowsets;
    I18NString m_name;
    I18NString m_text;
};

//! The host's description of a whole result: its edges and its cell rowset.
class HXWDatasetInfo {
public:
    using Edges = std::vector<std::unique_ptr<HXWEdgeInfo>>;

    //! The description of `owner`'s result; it takes over the edges and the cell rowset.
    HXWDatasetInfo(IVKMasterDataset* owner, int32_t numEdges, Edges edges, std::unique_ptr<HXWRowsetInfo> cellRowset,
                   const I18NString& text1, const I18NString& text2, const I18NString& text3);
    ~HXWDatasetInfo();
    HXWDatasetInfo(const HXWDatasetInfo&) = delete;
    HXWDatasetInfo& operator=(const HXWDatasetInfo&) = delete;

    //! The master dataset the description belongs to.
    IVKMasterDataset* GetOwner() const { return m_owner; }
    //! The number of edges.
    int32_t GetNumEdges() const { return m_numEdges; }
    //! The edge at `index`; null outside the edges.
    IVKEdgeInfo* GetEdgeInfo(int32_t index) const;
    //! The rowset of the cells.
    IVKRowsetInfo* GetCellRowsetInfo() const { return m_cellRowset.get(); }
    //! The texts given to the constructor, kept for the host.
    const I18NString& GetText1() const { return m_text1; }
    const I18NString& GetText2() const { return m_text2; }
    const I18NString& GetText3() const { return m_text3; }

private:
    IVKMasterDataset* m_owner;
    int32_t m_numEdges;
    Edges m_edges;
    std::unique_ptr<HXWRowsetInfo> m_cellRowset;
    I18NString m_text1;
    I18NString m_text2;
    I18NString m_text3;
};
