#include "CPage.h"

#include <iostream>
#include <new>

#include "COMPortsList.h"
#include "CDriversDescriptionParser.h"
#include "CPelmar.h"
#include "CTree.h"
#include "CTreeBuilder.h"
#include "KordalPaths.h"
#include "LeaveToExit.h"
#include "TreeMarkup.h"

namespace {

const size_t MAX_PORT = 64 << 10;  // room for the usual port's items past SPILL_AT

}  // namespace

CPage::CPage(std::string docType, std::string query, std::string headExtra) : CTolvan(docType, query, headExtra) {}

void CPage::Build()
{
    CTolvan::Build();
    std::cout.flush();
    // Memory running out on a very large configuration ends the page where
    // it is (after the frame and the ports already written) instead of
    // aborting the program.
    try {
        BuildTree();
    } catch (const std::bad_alloc&) {
    }
}

void CPage::BuildTree()
{
    CDriversDescriptionParser index;  // also completes the per-driver links
    COMPortsList ports;
    ports.GetPorts();
    // The page is the last thing the process does: the model and the tree
    // are left to the exit instead of being freed node by node, which costs
    // a fifth of the page on a large configuration.
    Pelmar::CPelmar& model = LeaveToExit(new Pelmar::CPelmar(Paths::KORDAL_INI));
    model.Load();  // a missing file leaves the model empty

    CTree& tree = LeaveToExit(new CTree);
    CTreeBuilder(model.sections, index).Build(tree, ports.ports);
    // One buffer, reserved for what it holds before it goes out port by
    // port, so that it is not copied while it grows.
    std::string html;
    html.reserve(TreeMarkup::SPILL_AT + MAX_PORT);
    {
        TreeMarkup::SpillTo spill(html);
        tree.RenderTo(html);
    }
    std::cout.write(html.data(), static_cast<std::streamsize>(html.size()));
    std::cout.flush();
}
