[Fuzz Printer]
TstVersion=317
TstMachine=195
TstLanguage=0
TstOSKind=2
tdmHFFontPoint=12
tdmBrightness=-3
wdmWmCharName=DRAFT
wdmFreeSizeName=Card
wdmFreeSizeWidth=4000
wdmOvlPath=C:\Overlays
