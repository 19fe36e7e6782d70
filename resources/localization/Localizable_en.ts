<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Localizable</name>
    <message>
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation>Are you sure?</translation>
    </message>
    <message>
        <source>Delete document</source>
        <translation>Delete document</translation>
    </message>
    <message>
        <source>Current page</source>
        <translation>Current page</translation>
    </message>
    <message>
        <source>Entire document</source>
        <translation>Entire document</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Document pages</source>
        <translation>Document pages</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The change could not be saved in the document. It is shown as it is stored.</source>
        <translation>The change could not be saved in the document. It is shown as it is stored.</translation>
    </message>
    <message>
        <source>Split PDF</source>
        <translation>Split PDF</translation>
    </message>
    <message>
        <source>Successfull</source>
        <translation>Successfull</translation>
    </message>
    <message>
        <source>PDF split successfully.</source>
        <translation>PDF split successfully.</translation>
    </message>
    <message>
        <source>Fixed Range</source>
        <translation>Fixed Range</translation>
    </message>
    <message>
        <source>Assign a fixed interval of pages</source>
        <translation>Assign a fixed interval of pages</translation>
    </message>
    <message>
        <source>Extract All Pages</source>
        <translation>Extract All Pages</translation>
    </message>
    <message>
        <source>Every page becomes a single PDF</source>
        <translation>Every page becomes a single PDF</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Popular</source>
        <translation>Popular</translation>
    </message>
    <message>
        <source>Convert To PDF</source>
        <translation>Convert To PDF</translation>
    </message>
    <message>
        <source>Lock Unlock PDF</source>
        <translation>Lock Unlock PDF</translation>
    </message>
    <message>
        <source>Convert From PDF</source>
        <translation>Convert From PDF</translation>
    </message>
    <message>
        <source>PDF Tools</source>
        <translation>PDF Tools</translation>
    </message>
    <message>
        <source>Merge PDF</source>
        <translation>Merge PDF</translation>
    </message>
    <message>
        <source>Photos To PDF</source>
        <translation>Photos To PDF</translation>
    </message>
    <message>
        <source>Scanner</source>
        <translation>Scanner</translation>
    </message>
    <message>
        <source>Word To PDF</source>
        <translation>Word To PDF</translation>
    </message>
    <message>
        <source>Excel To PDF</source>
        <translation>Excel To PDF</translation>
    </message>
    <message>
        <source>PPT To PDF</source>
        <translation>PPT To PDF</translation>
    </message>
    <message>
        <source>Txt To PDF</source>
        <translation>Txt To PDF</translation>
    </message>
    <message>
        <source>Text To PDF</source>
        <translation>Text To PDF</translation>
    </message>
    <message>
        <source>Lock PDF</source>
        <translation>Lock PDF</translation>
    </message>
    <message>
        <source>Unlock PDF</source>
        <translation>Unlock PDF</translation>
    </message>
    <message>
        <source>PDF To Photos</source>
        <translation>PDF To Photos</translation>
    </message>
    <message>
        <source>Organize PDF</source>
        <translation>Organize PDF</translation>
    </message>
    <message>
        <source>Delete Pages</source>
        <translation>Delete Pages</translation>
    </message>
    <message>
        <source>Something went wrong, please try again</source>
        <translation>Something went wrong, please try again</translation>
    </message>
    <message>
        <source>File is not locked</source>
        <translation>File is not locked</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Unlock</translation>
    </message>
    <message>
        <source>Unlock PDF successfully</source>
        <translation>Unlock PDF successfully</translation>
    </message>
    <message>
        <source>Password is wrong</source>
        <translation>Password is wrong</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>PDF saved successfully</source>
        <translation>PDF saved successfully</translation>
    </message>
    <message>
        <source>Delete PDF Pages</source>
        <translation>Delete PDF Pages</translation>
    </message>
    <message>
        <source>PDF must have atleast 1 page.</source>
        <translation>PDF must have atleast 1 page.</translation>
    </message>
    <message>
        <source>The password is too long, please use a shorter one.</source>
        <translation>The password is too long, please use a shorter one.</translation>
    </message>
    <message>
        <source>Successfully Delete pages.</source>
        <translation>Successfully Delete pages.</translation>
    </message>
    <message>
        <source>Save To Photos</source>
        <translation>Save To Photos</translation>
    </message>
    <message>
        <source>Saved!</source>
        <translation>Saved!</translation>
    </message>
    <message>
        <source>Your images has been saved to your photos.</source>
        <translation>Your images has been saved to your photos.</translation>
    </message>
    <message>
        <source>Save error</source>
        <translation>Save error</translation>
    </message>
    <message>
        <source>The PDF could not be saved.</source>
        <translation>The PDF could not be saved.</translation>
    </message>
    <message>
        <source>The selected file could not be read.</source>
        <translation>The selected file could not be read.</translation>
    </message>
    <message>
        <source>The selected PDFs could not be read.</source>
        <translation>The selected PDFs could not be read.</translation>
    </message>
    <message>
        <source>The pictures could not be read.</source>
        <translation>The pictures could not be read.</translation>
    </message>
    <message>
        <source>Text PDF</source>
        <translation>Text PDF</translation>
    </message>
    <message>
        <source>Please enter text.</source>
        <translation>Please enter text.</translation>
    </message>
    <message>
        <source>Something went wrong. Please try again.</source>
        <translation>Something went wrong. Please try again.</translation>
    </message>
    <message>
        <source>Successfully converted to PDF.</source>
        <translation>Successfully converted to PDF.</translation>
    </message>
    <message>
        <source>Type or paste your text here</source>
        <translation>Type or paste your text here</translation>
    </message>
    <message>
        <source>No Internet</source>
        <translation>No Internet</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Contacts To PDF</source>
        <translation>Contacts To PDF</translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <source>Choose PDF</source>
        <translation>Choose PDF</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>Lock PDFl</source>
        <translation>Lock PDF</translation>
    </message>
    <message>
        <source>Enter password</source>
        <translation>Enter password</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Add more</source>
        <translation>Add more</translation>
    </message>
</context>
</TS>
