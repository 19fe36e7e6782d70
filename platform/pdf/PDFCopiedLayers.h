#pragma once

#include <qpdf/QPDF.hh>

// Carries the optional-content settings (layers, their default states, the order and groups a
// viewer lists them in) of source into destination, once per source, before or after its pages
// are copied. The first document's settings are taken whole; the layers of a further one join
// them with the states its own default configuration gives them.
void carryOptionalContent(QPDF& destination, QPDF& source);
