# The first-start marker "DatiUtente.txt" belongs to a data folder the program has not run in
# yet: once it has ("UltimaSL.DAT" is there), a rebuild does not bring the marker back.
if(EXISTS "${FOLDER}/UltimaSL.DAT")
  file(REMOVE "${FOLDER}/DatiUtente.txt")
endif()
