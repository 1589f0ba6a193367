#pragma once
// editTags: the edit dialog of one tag, loaded by the module's scripts over a
// tag list page. The request carries the driver, the save button's name and
// the tag's fields (tagname<i>, bind<i>, koef<i>, sch<i>, var<i>, per<i>,
// dep<i>, OnStartDriver<i>); the dialog shows one control per described
// argument, the binding, the factor, the read conditions and the start flag.
// It only reads; Save('<buttonName>') in the browser takes the values.
#include <list>
#include <memory>
#include <string>

#include "CDriverDescriptionParser.h"
#include "CPelmar.h"
#include "CTolvan.h"
#include "TagEntry.h"

class CEditTagsPage : public CTolvan {
public:
    CEditTagsPage(std::string docType, std::string query, std::string headExtra);
    ~CEditTagsPage() override;
    CEditTagsPage(const CEditTagsPage&) = delete;
    CEditTagsPage& operator=(const CEditTagsPage&) = delete;

    void Build() override;

    // The request values of each field, in the byte order of the parameter
    // names (tagname10 before tagname2); the number after the prefix is not read.
    std::list<std::string> tagname;
    std::list<std::string> bind;
    std::list<std::string> koef;
    std::list<std::string> sch;
    std::list<std::string> var;
    std::list<std::string> per;
    std::list<std::string> dep;
    std::list<std::string> OnStartDriver;

    std::string usoType;
    std::string protocolType;
    std::string buttonName;

protected:
    virtual std::string GetTitle();
    std::string GetColumnsHeader();
    // Prints the argument rows and returns the end of the argument table.
    virtual std::string GetRows();
    // The controls of the dialog's fixed fields.
    virtual std::string GetBindingControls();
    virtual std::string GetOptionBox(const std::string& name, const std::string& value);
    virtual std::string GetStartSelect();
    virtual std::string GetAllowEmptyValues();
    virtual std::string GetSaveButton();

    // True when the request names exactly one tag: only then are its fields shown.
    bool OneTag() const;

    std::unique_ptr<Pelmar::CPelmar> config;
    std::unique_ptr<Pelmar::CDriverDescriptionParser> description;
    Kordal::TagDescriptions descriptions;

private:
    void ReadRequestLists();
    void LoadDriverDescription();
    // The first value of a list when the request names one tag, else "".
    std::string Field(const std::list<std::string>& values) const;
};
