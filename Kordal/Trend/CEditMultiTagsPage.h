#pragma once
// editTags with mode multi: the dialog that edits several tags at once. Every
// field starts at CURRENT_VALUE, which leaves each tag's own value; the
// argument table offers one box per argument position up to the largest
// argument count of the tags. SaveMulti(event) in the browser takes the values.
#include <string>

#include "CEditTagsPage.h"

class CEditMultiTagsPage : public CEditTagsPage {
public:
    CEditMultiTagsPage(std::string docType, std::string query, std::string headExtra);
    ~CEditMultiTagsPage() override;

protected:
    std::string GetTitle() override;
    std::string GetRows() override;
    std::string GetBindingControls() override;
    std::string GetOptionBox(const std::string& name, const std::string& value) override;
    std::string GetStartSelect() override;
    std::string GetAllowEmptyValues() override;
    std::string GetSaveButton() override;
};
