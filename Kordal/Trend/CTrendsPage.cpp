/*
 * Supplies the archive list's TagListKind and builds CTagListPage with it, so all behaviour beyond
 * the table settings lives in CTagListPage. kTrendList sits at namespace scope for the whole run,
 * which the page's reference member needs.
 */
#include "CTrendsPage.h"

#include "DeviceSections.h"
#include "TagListKeys.h"

namespace {

// Six filter boxes for seven headings: the options column has no box, and GetFilterRow adds an
// empty cell in its place. Descriptions load Attach first, so an Attach description wins over a
// Trend one.
const TagListKind kTrendList = {
    "Trend(USO\\d{1,5})(.*)(Channel\\d{1,5})",
    Kordal::TrendSectionName,
    "<br> Архивные параметры",
    "TrendTable",
    {
        {"<td width=\"15%\">", "filter_name", "10", " id=\"filter_name\" onkeyup=\"OnFilter();\""},
        {"<td width=\"8%\">", "filter_type", "4", " id=\"filter_type\" onkeyup=\"OnFilter();\""},
        {"<td width=\"7%\">", "filter_unit", "4", " id=\"filter_unit\" onkeyup=\"OnFilter();\""},
        {"<td width=\"35%\">", "filter_description", "20", " id=\"filter_description\" onkeyup=\"OnFilter();\""},
        {"<td width=\"10%\">", "filter_group", "10", " id=\"filter_group\" onkeyup=\"OnFilter();\""},
        {"<td width=\"15%\">", "filter_bind", "10", " id=\"filter_bind\" onkeyup=\"OnFilter();\""},
    },
    {"Имя", "Тип", "Ед. Изм.", "Описание", "Группа", "Привязка", "Опции"},
    {"width=\"15%\"", "width=\"8%\"", "width=\"7%\"", "width=\"35%\"", "width=\"10%\"", "width=\"15%\"",
     "width=\"10%\""},
    {"Attach", "Trend"},
    CompareTrendKeys,
    true,  // group column
    true,  // dep field
    "_OnStartDriver",
    "EditTrend",
    "EditMulti()",
};

}  // namespace

CTrendsPage::CTrendsPage(std::string docType, std::string query, std::string headExtra)
    : CTagListPage(kTrendList, docType, query, headExtra)
{
}

CTrendsPage::~CTrendsPage() {}
