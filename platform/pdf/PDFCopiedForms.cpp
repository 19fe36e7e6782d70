#include "platform/pdf/PDFCopiedForms.h"

#include "platform/pdf/PDFForeignCopy.h"

namespace {

// The field at the top of a widget's field tree (the widget itself when it has no parent).
QPDFObjectHandle topFieldOf(QPDFObjectHandle widget) {
    QPDFObjectHandle field = widget;
    std::set<QPDFObjGen> seen;
    while (field.getKey("/Parent").isDictionary() && seen.insert(field.getObjGen()).second)
        field = field.getKey("/Parent");
    return field;
}

// The top fields of the widgets on page.
std::vector<QPDFObjectHandle> topFieldsOn(QPDFObjectHandle page) {
    std::vector<QPDFObjectHandle> fields;
    QPDFObjectHandle annotations = page.getKey("/Annots");
    if (!annotations.isArray()) return fields;
    for (QPDFObjectHandle annotation : annotations.aitems()) {
        if (annotation.isDictionary() && annotation.getKey("/Subtype").isNameAndEquals("/Widget"))
            fields.push_back(topFieldOf(annotation));
    }
    return fields;
}

// The first form copied in gives the form its settings (the field list is built afresh: a
// calculation order or XFA data would name fields of pages left behind). True when made here.
bool adoptForm(QPDF& destination, QPDFObjectHandle sourceForm) {
    QPDFObjectHandle root = destination.getRoot();
    if (root.getKey("/AcroForm").isDictionary()) return false;
    QPDFObjectHandle form = destination.makeIndirectObject(QPDFObjectHandle::newDictionary());
    form.replaceKey("/Fields", QPDFObjectHandle::newArray());
    for (const char* key : {"/DA", "/DR", "/Q"}) {
        if (sourceForm.hasKey(key)) form.replaceKey(key, copyForeignValue(destination, sourceForm.getKey(key)));
    }
    root.replaceKey("/AcroForm", form);
    return true;
}

// A later form's fields keep what they inherited from it where the form holds something else,
// its resources join the form's (names already there keep theirs), and it may ask for new
// appearances.
void joinForm(QPDF& destination, QPDFObjectHandle form, QPDFObjectHandle sourceForm,
              const std::vector<QPDFObjectHandle>& fields) {
    for (const char* key : {"/DA", "/Q"}) {
        if (!sourceForm.hasKey(key) || form.getKey(key).unparse() == sourceForm.getKey(key).unparse()) continue;
        for (QPDFObjectHandle field : fields) {
            if (!field.hasKey(key)) field.replaceKey(key, copyForeignValue(destination, sourceForm.getKey(key)));
        }
    }
    QPDFObjectHandle resources = sourceForm.getKey("/DR");
    if (resources.isDictionary()) {
        if (!form.getKey("/DR").isDictionary()) form.replaceKey("/DR", QPDFObjectHandle::newDictionary());
        QPDFObjectHandle joined = form.getKey("/DR");
        for (auto [kind, named] : resources.ditems()) {
            if (!named.isDictionary()) continue;
            if (!joined.getKey(kind).isDictionary()) joined.replaceKey(kind, QPDFObjectHandle::newDictionary());
            QPDFObjectHandle into = joined.getKey(kind);
            for (const auto& [name, resource] : named.ditems()) {
                if (!into.hasKey(name)) into.replaceKey(name, copyForeignValue(destination, resource));
            }
        }
    }
    QPDFObjectHandle needAppearances = sourceForm.getKey("/NeedAppearances");
    if (needAppearances.isBool() && needAppearances.getBoolValue())
        form.replaceKey("/NeedAppearances", QPDFObjectHandle::newBool(true));
}

}  // namespace

void PDFCopiedForms::pageCopied(QPDF& destination, QPDF& source, QPDFObjectHandle copy) {
    QPDFObjectHandle sourceForm = source.getRoot().getKey("/AcroForm");
    if (!sourceForm.isDictionary()) return;
    std::vector<QPDFObjectHandle> fields;
    for (QPDFObjectHandle field : topFieldsOn(copy)) {
        if (field.isIndirect() && fieldsAdded_.insert(field.getObjGen()).second) fields.push_back(field);
    }
    if (fields.empty()) return;
    if (!form_) form_ = std::make_unique<QPDFAcroFormDocumentHelper>(destination);
    if (adoptForm(destination, sourceForm)) form_->invalidateCache();
    joinForm(destination, destination.getRoot().getKey("/AcroForm"), sourceForm, fields);
    form_->addAndRenameFormFields(fields);
}
