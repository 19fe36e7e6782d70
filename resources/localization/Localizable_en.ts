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
</context>
</TS>
