#pragma once
// The driver nodes below a port: the last one is marked last before it renders.
#include <list>
#include <string>

class CTreeNode;

void RenderDriverChildren(std::list<CTreeNode*>& children, std::string& out);
