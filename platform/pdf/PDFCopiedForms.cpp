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

// The top fields of the widgets on page that its document's form lists.
std::vector<QPDFObjectHandle> formFieldsOn(QPDFObjectHandle page, QPDFObjectHandle form) {
    std::set<QPDFObjGen> listed;
    QPDFObjectHandle all = form.getKey("/Fields");
    if (all.isArray()) {
        for (QPDFObjectHandle field : all.aitems()) listed.insert(field.getObjGen());
    }
    std::vector<QPDFObjectHandle> fields;
    QPDFObjectHandle annotations = page.getKey("/Annots");
    if (!annotations.isArray()) return fields;
    for (QPDFObjectHandle annotation : annotations.aitems()) {
        if (!annotation.isDictionary() || !annotation.getKey("/Subtype").isNameAndEquals("/Widget")) continue;
        QPDFObjectHandle field = topFieldOf(annotation);
        if (field.isIndirect() && listed.count(field.getObjGen()) > 0) fields.push_back(field);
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

void PDFCopiedForms::pageCopied(QPDF& destination, QPDF& source, QPDFObjectHandle original) {
    QPDFObjectHandle sourceForm = source.getRoot().getKey("/AcroForm");
    if (!sourceForm.isDictionary()) return;
    std::vector<QPDFObjectHandle> fields;
    for (QPDFObjectHandle field : formFieldsOn(original, sourceForm)) {
        // The page copy made the field's copy already; this finds it.
        QPDFObjectHandle copy = destination.copyForeignObject(field);
        if (fieldsAdded_.insert(copy.getObjGen()).second) fields.push_back(copy);
    }
    if (fields.empty()) return;
    if (!form_) form_ = std::make_unique<QPDFAcroFormDocumentHelper>(destination);
    if (adoptForm(destination, sourceForm)) form_->invalidateCache();
    joinForm(destination, destination.getRoot().getKey("/AcroForm"), sourceForm, fields);
    form_->addAndRenameFormFields(fields);
}
