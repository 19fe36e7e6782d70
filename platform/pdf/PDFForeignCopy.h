#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

// A copy of `value`, an object of another document, for `destination`: indirect objects through
// qpdf's foreign copy (each copied once per source document), direct arrays and dictionaries
// item by item. Not for values that hold pages: a page reached this way would be copied whole.
QPDFObjectHandle copyForeignValue(QPDF& destination, QPDFObjectHandle value);
