#!/usr/bin/python3
"""Writes the small PDFs the page-copy comparison reads, into the folder given.

form.pdf    two pages of filled form fields: text, check boxes on and off, a radio group with
            its second button chosen; the form asks for new appearances.
layers.pdf  two pages of optional content: a layer shown, a layer hidden, and content under
            visibility expressions (Not hidden: shown; And shown hidden: not shown).
links.pdf   three pages whose links use named destinations, in the catalog's /Dests and in
            the /Dests name tree, and one explicit destination.
boxes.pdf   two pages with crop boxes inside their media boxes, the second rotated.
shared.pdf  four pages inheriting one resource dictionary from the page tree, each drawing its
            own image of it; written with object streams.
"""
import sys
import zlib
from pathlib import Path

import pikepdf
from pikepdf import Array, Dictionary, Name, Pdf, String
from reportlab.pdfgen import canvas

out = Path(sys.argv[1])
out.mkdir(parents=True, exist_ok=True)


def helvetica(pdf):
    return pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1, BaseFont=Name.Helvetica))


def add_page(pdf, content, resources, **entries):
    page = Dictionary(Type=Name.Page, MediaBox=Array([0, 0, 612, 792]), Contents=pdf.make_stream(content),
                      Resources=resources, **entries)
    pdf.pages.append(pikepdf.Page(page))
    return pdf.pages[-1]


def form():
    path = out / "form.pdf"
    c = canvas.Canvas(str(path), pagesize=(612, 792))
    f = c.acroForm
    c.drawString(72, 740, "Applicant")
    f.textfield(name="name", value="Ada Lovelace", x=72, y=690, width=200, height=20)
    f.checkbox(name="agree", checked=True, x=72, y=650, size=16)
    f.checkbox(name="later", checked=False, x=120, y=650, size=16)
    f.radio(name="plan", value="basic", selected=False, x=72, y=610, size=16)
    f.radio(name="plan", value="full", selected=True, x=120, y=610, size=16)
    c.showPage()
    c.drawString(72, 740, "Address")
    f.textfield(name="city", value="Paris", x=72, y=690, width=200, height=20)
    f.checkbox(name="news", checked=True, x=72, y=650, size=16)
    c.showPage()
    c.save()
    with Pdf.open(path, allow_overwriting_input=True) as pdf:
        pdf.Root.AcroForm.NeedAppearances = True
        pdf.save(path)


def layers():
    pdf = Pdf.new()
    pdf.Root.Version = Name("/1.6")  # later than the header: a copy keeps the later one
    font = helvetica(pdf)
    shown = pdf.make_indirect(Dictionary(Type=Name.OCG, Name=String("Shown")))
    hidden = pdf.make_indirect(Dictionary(Type=Name.OCG, Name=String("Hidden")))
    not_hidden = pdf.make_indirect(Dictionary(Type=Name.OCMD, VE=Array([Name.Not, hidden])))
    both = pdf.make_indirect(Dictionary(Type=Name.OCMD, VE=Array([Name.And, shown, hidden])))
    pdf.Root.OCProperties = Dictionary(
        OCGs=Array([shown, hidden]),
        D=Dictionary(Name=String("Default"), ON=Array([shown]), OFF=Array([hidden]), Order=Array([shown, hidden])))
    properties = Dictionary(S=shown, H=hidden, NH=not_hidden, B=both)
    for number in (1, 2):
        content = (f"BT /F1 24 Tf 72 720 Td (Page {number}) Tj ET\n"
                   "/OC /S BDC 0 0 1 rg 72 600 200 60 re f BT /F1 18 Tf 72 570 Td (shown layer) Tj ET EMC\n"
                   "/OC /H BDC 1 0 0 rg 72 480 200 60 re f BT /F1 18 Tf 72 450 Td (hidden layer) Tj ET EMC\n"
                   "/OC /NH BDC 0 1 0 rg 300 600 200 60 re f EMC\n"
                   "/OC /B BDC 1 0 1 rg 300 480 200 60 re f EMC\n").encode()
        add_page(pdf, content, Dictionary(Font=Dictionary(F1=font), Properties=properties))
    pdf.save(out / "layers.pdf")


def links():
    pdf = Pdf.new()
    font = helvetica(pdf)
    for number in (1, 2, 3):
        add_page(pdf, f"BT /F1 24 Tf 72 720 Td (Section {number}) Tj ET".encode(), Dictionary(Font=Dictionary(F1=font)))
    p1, p2, p3 = (pdf.pages[i].obj for i in range(3))
    tree = pdf.make_indirect(Dictionary(Names=Array([String("end"), Array([p3, Name.Fit]),
                                                     String("middle"), Array([p2, Name.XYZ, 0, 500, 0])])))
    pdf.Root.Names = Dictionary(Dests=tree)
    pdf.Root.Dests = pdf.make_indirect(Dictionary(Start=Dictionary(D=Array([p1, Name.Fit]))))

    def link(y, **target):
        return pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Link, Rect=Array([72, y, 300, y + 20]),
                                            Border=Array([0, 0, 1]), **target))
    p1.Annots = Array([link(600, Dest=String("end")), link(560, A=Dictionary(S=Name.GoTo, D=String("middle"))),
                       link(520, Dest=Array([p3, Name.Fit]))])
    p3.Annots = Array([link(600, Dest=Name.Start), link(560, Dest=String("middle"))])
    pdf.save(out / "links.pdf")


def boxes():
    pdf = Pdf.new()
    font = helvetica(pdf)
    for number, rotate in ((1, 0), (2, 90)):
        content = (f"0.8 0.8 0.8 rg 0 0 612 792 re f 0 0 0 rg BT /F1 24 Tf 120 400 Td (Cropped {number}) Tj ET\n"
                   "0 0 1 rg 100 100 20 20 re f 380 620 20 20 re f").encode()
        add_page(pdf, content, Dictionary(Font=Dictionary(F1=font)),
                 CropBox=Array([100, 100, 400, 640]), Rotate=rotate)
    pdf.save(out / "boxes.pdf")


def shared():
    pdf = Pdf.new()
    images = Dictionary()
    for number in range(4):
        side = 160
        pixels = bytes(((x * (number + 3) + y * 7 + (x * y) % (11 + number)) * 37) % 256
                       for y in range(side) for x in range(side) for _ in range(3))
        image = pdf.make_stream(zlib.compress(pixels, 9), Type=Name.XObject, Subtype=Name.Image, Width=side,
                                Height=side, ColorSpace=Name.DeviceRGB, BitsPerComponent=8, Filter=Name.FlateDecode)
        images[f"/Im{number}"] = image
    resources = Dictionary(Font=Dictionary(F1=helvetica(pdf)), XObject=images)
    for number in range(4):
        content = f"BT /F1 24 Tf 72 720 Td (Picture {number + 1}) Tj ET q 320 0 0 320 72 300 cm /Im{number} Do Q"
        pdf.pages.append(pikepdf.Page(Dictionary(Type=Name.Page, Contents=pdf.make_stream(content.encode()))))
    pdf.Root.Pages.Resources = resources
    pdf.Root.Pages.MediaBox = Array([0, 0, 612, 792])
    for page in pdf.pages:
        if "/Resources" in page.obj:
            del page.obj.Resources
        if "/MediaBox" in page.obj:
            del page.obj.MediaBox
    pdf.save(out / "shared.pdf", object_stream_mode=pikepdf.ObjectStreamMode.generate)


form()
layers()
links()
boxes()
shared()
