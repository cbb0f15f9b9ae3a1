# Tests of src/gui/mainwindow: the main window offscreen.
th_add_gtest(test_mainwindow_gui GUI SOURCES
    gui/mainwindow/MainWindowTest.cpp
    support/PhpServer.cpp
    support/LocalSockets.cpp
)
# A run of the automatic updates beside the window's dialogs, against our web server, and the
# table of commands that act on what was chosen when they started while such a run stores results, also
# when chosen from a menu open meanwhile.
th_add_gtest(test_updates_beside_dialogs_gui GUI SOURCES
    gui/mainwindow/UpdatesBesideDialogsTest.cpp
    gui/mainwindow/CommandTargetsTest.cpp
    gui/mainwindow/OpenMenuTargetsTest.cpp
)
# Passwords where no keyring runs: started without a session bus.
th_add_keyring_test(test_secrets_no_keyring GUI KEYRING none SOURCES
    gui/mainwindow/SecretsWithoutKeyringTest.cpp
)
