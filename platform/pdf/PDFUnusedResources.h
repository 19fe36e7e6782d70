#pragma once

#include <qpdf/QPDF.hh>

// Before pages of document are copied one by one: where its pages share resource dictionaries
// (inherited from the page tree, or the same resource, font or image dictionary on several
// pages), each page is left with only the resources its content uses, so a copied page brings
// only those. Pages that keep resources of their own are left as they are: their content is not
// read. A page whose content cannot be read keeps all of its resources.
void dropUnusedSharedResources(QPDF& document);
