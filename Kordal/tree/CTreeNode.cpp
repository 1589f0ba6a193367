/*
 * Deleting a node deletes its whole owned subtree, and Render collects RenderTo into a fresh
 * string.
 */
#include "CTreeNode.h"

CTreeNode::CTreeNode() : parent(nullptr) {}

CTreeNode::~CTreeNode()
{
    for (CTreeNode* child : children) delete child;
}

std::string CTreeNode::Render()
{
    std::string out;
    RenderTo(out);
    return out;
}

void CTreeNode::RenderTo(std::string&) {}
