# Tests of src/gui/mainwindow: the main window offscreen.
th_add_gtest(test_mainwindow_gui GUI SOURCES
    gui/mainwindow/MainWindowTest.cpp
    support/PhpServer.cpp
    support/LocalSockets.cpp
)
# Passwords where no keyring runs: started without a session bus.
th_add_keyring_test(test_secrets_no_keyring GUI KEYRING none SOURCES
    gui/mainwindow/SecretsWithoutKeyringTest.cpp
)
