"""Plays an operator who works in the window of a running office, through the office's own pipe:

    officeoperator.py <pipe> edit <path> <cell> <text>
        opens the document at path (made first, empty, when there is none) in a window of its
        own and types text into cell (as a person would, under the office's locale), leaving it
        unsaved
    officeoperator.py <pipe> state <path>
        prints "modified" or "unmodified" for the document at path that the office has open,
        "closed" when it has none
    officeoperator.py <pipe> type <cell> <text>
        in the document of the window that has the focus, selects cell and types text into it
        without ending the edit (no Enter)
    officeoperator.py <pipe> close <path>
        closes the document at path without saving it, as its window's close and "Don't Save"
    officeoperator.py <pipe> answer <button>
        waits up to 30 s for the question that the office asks in its window about unsaved
        documents, answers it with the button of that id ("save", "discard" or "cancel") and
        prints the id; prints "no question" when none came
    officeoperator.py <pipe> veto-end <marker>
        refuses every request that the office end (as a listener of his that vetoes it), from
        when it has made the file marker until the file is removed (at most 60 s); then prints
        how many it refused, "vetoed <count>"
    officeoperator.py <pipe> macro-workbook <path> <marker>
        makes an ODF workbook at path whose open events run a macro that writes the file marker,
        then opens it as an office that runs macros does and prints "ran" when the macro wrote
        marker (which is then removed), "did not run" otherwise
    officeoperator.py <pipe> shell <command> <parameters>
        has the office start command with parameters through its shell-execute service, as a
        link that the operator follows in its window does
"""
import os
import sys
import time

import uno
import unohelper
from com.sun.star.beans import PropertyValue
from com.sun.star.frame import TerminationVetoException, XTerminateListener
from com.sun.star.lang import DisposedException


def prop(name, value):
    item = PropertyValue()
    item.Name = name
    item.Value = value
    return item


def connect(pipe):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
    desktop = context.ServiceManager.createInstanceWithContext(
        "com.sun.star.frame.Desktop", context)
    return context, desktop


def url_of(path):
    return uno.systemPathToFileUrl(os.path.abspath(path))


def document_at(desktop, path):
    components = desktop.getComponents().createEnumeration()
    while components.hasMoreElements():
        component = components.nextElement()
        if hasattr(component, "getLocation") and component.getLocation() == url_of(path):
            return component
    return None


def edit(context, desktop, path, cell, text):
    if not os.path.exists(path):
        made = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0,
                                            (prop("Hidden", True),))
        made.storeAsURL(url_of(path), ())
        made.close(True)
    document = desktop.loadComponentFromURL(url_of(path), "_blank", 0, ())
    document.getSheets().getByIndex(0).getCellRangeByName(cell).setPropertyValue(
        "FormulaLocal", text)


def state(context, desktop, path):
    document = document_at(desktop, path)
    if document is None:
        print("closed")
    else:
        print("modified" if document.isModified() else "unmodified")


def type_text(context, desktop, cell, text):
    test = context.ServiceManager.createInstanceWithContext(
        "com.sun.star.ui.test.UITest", context)
    grid = test.getTopFocusWindow().getChild("grid_window")
    grid.executeAction("SELECT", (prop("CELL", cell),))
    grid.executeAction("TYPE", (prop("TEXT", text),))


def close(context, desktop, path):
    document = document_at(desktop, path)
    document.setModified(False)
    document.close(True)


# The accessible roles of a question's window (com.sun.star.accessibility.AccessibleRole).
QUESTION_ROLES = (2, 12)  # ALERT, DIALOG


def answer(context, desktop, button):
    test = context.ServiceManager.createInstanceWithContext(
        "com.sun.star.ui.test.UITest", context)
    toolkit = context.ServiceManager.createInstanceWithContext("com.sun.star.awt.Toolkit", context)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        try:
            question = test.getTopFocusWindow()
            if button in question.getChildren():
                clicked = question.getChild(button)
                try:
                    clicked.executeAction("CLICK", ())
                except DisposedException:
                    # The answer ended the office before its reply came: at a signal's end Cancel
                    # keeps nothing, and the program ends an office that refused to end at once.
                    pass
                print(button)
                return
            # The question may stand without the focus, as the operator finds it on his screen.
            for index in range(toolkit.getTopWindowCount()):
                window = toolkit.getTopWindow(index)
                if window.getAccessibleContext().getAccessibleRole() in QUESTION_ROLES:
                    window.setFocus()
        except Exception:
            pass
        time.sleep(0.05)
    print("no question")


class Veto(unohelper.Base, XTerminateListener):
    def __init__(self):
        self.count = 0

    def queryTermination(self, event):
        self.count += 1
        raise TerminationVetoException("kept by the operator", None)

    def notifyTermination(self, event):
        pass

    def disposing(self, event):
        pass


def veto_end(context, desktop, marker):
    veto = Veto()
    desktop.addTerminateListener(veto)
    open(marker, "w").close()
    deadline = time.monotonic() + 60
    while os.path.exists(marker) and time.monotonic() < deadline:
        time.sleep(0.05)
    desktop.removeTerminateListener(veto)
    print("vetoed %d" % veto.count)


def macro_workbook(context, desktop, path, marker):
    document = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0,
                                            (prop("Hidden", True),))
    libraries = document.BasicLibraries
    if not libraries.hasByName("Standard"):
        libraries.createLibrary("Standard")
    code = ("Sub Mark\n  Dim f As Integer\n  f = FreeFile\n  Open \"%s\" For Output As #f\n"
            "  Print #f, \"ran\"\n  Close #f\nEnd Sub\n" % marker)
    libraries.getByName("Standard").insertByName("Marker", code)
    binding = uno.Any("[]com.sun.star.beans.PropertyValue", (
        prop("EventType", "Script"),
        prop("Script", "vnd.sun.star.script:Standard.Marker.Mark?language=Basic&location=document")))
    for event in ("OnLoad", "OnViewCreated", "OnFocus", "OnSave", "OnPrepareUnload"):
        uno.invoke(document.getEvents(), "replaceByName", (event, binding))
    document.storeAsURL(url_of(path), (prop("FilterName", "calc8"),))
    document.close(True)
    # The control: shown, as an operator opens it, by an office that runs every macro.
    control = desktop.loadComponentFromURL(url_of(path), "_blank", 0,
                                           (prop("MacroExecutionMode", 4),))
    deadline = time.monotonic() + 10
    while not os.path.exists(marker) and time.monotonic() < deadline:
        time.sleep(0.05)
    control.close(True)
    if os.path.exists(marker):
        os.remove(marker)
        print("ran")
    else:
        print("did not run")


def shell(context, desktop, command, parameters):
    execute = context.ServiceManager.createInstanceWithContext(
        "com.sun.star.system.SystemShellExecute", context)
    execute.execute(command, parameters, 0)


COMMANDS = {"edit": edit, "state": state, "type": type_text, "close": close,
            "answer": answer, "veto-end": veto_end, "macro-workbook": macro_workbook,
            "shell": shell}


def main(pipe, command, *arguments):
    context, desktop = connect(pipe)
    COMMANDS[command](context, desktop, *arguments)


main(*sys.argv[1:])
