/*
 * Describes the operative tag list of one device to the shared CTagListPage, which CAttachPage
 * only forwards it to. The description gives the section-name pattern, the heading, five filter
 * boxes and six column headers with their widths. It also gives the key comparison and the handler
 * names _OnDriverStart, EditAttach and EditAttachMulti().
 */
#include "CAttachPage.h"

#include "DeviceSections.h"
#include "TagListKeys.h"

namespace {

// The pattern captures "USO" with its number, any text, then "Channel" with its number. The five
// filter cells cover the first five columns, so the sixth column ("Опции") has no filter.
const TagListKind kAttachList = {
    "Attach(USO\\d{1,5})(.*)(Channel\\d{1,5})",
    Kordal::AttachSectionName,
    "<br> Оперативные параметры",
    "AttachTable",
    {
        {"<td width=\"15%\">", "filter_name", "10", "width=\"100%\" id=\"filter_name\" onkeyup=\"OnFilter();\""},
        {"<td width=\"12%\">", "filter_type", "4", "width=\"100%\" id=\"filter_type\" onkeyup=\"OnFilter();\""},
        {"<td width=\"15%\">", "filter_unit", "4", "width=\"100%\" id=\"filter_unit\" onkeyup=\"OnFilter();\""},
        {"<td width=\"30%\">", "filter_description", "10", " id=\"filter_description\" onkeyup=\"OnFilter();\""},
        {"<td width=\"15%\">", "filter_attach", "10", " id=\"filter_attach\" onkeyup=\"OnFilter();\""},
    },
    {"Имя", "Тип", "Ед.Изм.", "Описание", "Переменная", "Опции"},
    {"width=\"15%\"", "width=\"12%\"", "width=\"15%\"", "width=\"30%\"", "width=\"15%\"", "width=\"10%\""},
    {"Attach"},
    CompareAttachKeys,
    false,  // group column
    false,  // dep field
    "_OnDriverStart",
    "EditAttach",
    "EditAttachMulti()",
};

}  // namespace

// All behaviour comes from CTagListPage; the constructor adds only the fixed description above.
CAttachPage::CAttachPage(std::string docType, std::string query, std::string headExtra)
    : CTagListPage(kAttachList, docType, query, headExtra)
{
}

CAttachPage::~CAttachPage() {}
