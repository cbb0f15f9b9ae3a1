# A program that links the core library and nothing of the GUI: proof that
# tallyhouse_core stands on QtCore (and libcurl, QtKeychain) alone.
add_executable(th_core_alone core/alone/CoreAlone.cpp)
target_link_libraries(th_core_alone PRIVATE tallyhouse_core)
add_test(NAME CoreAlone.MakesScoresSavesAndReopensAPool COMMAND th_core_alone)
