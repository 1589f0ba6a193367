/*
 * Renders a port's children in order and marks the final one last if it is a driver node; the flag
 * stays set afterwards, and earlier drivers keep the false flag the builder gave them.
 */
#include "PortNodeChildren.h"

#include <iterator>

#include "CDriverNode.h"

void RenderDriverChildren(std::list<CTreeNode*>& children, std::string& out)
{
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (std::next(it) == children.end()) {
            if (auto driver = dynamic_cast<CDriverNode*>(*it)) driver->isLast = true;
        }
        (*it)->RenderTo(out);
    }
}
