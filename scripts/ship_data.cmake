# Copies the shipped defaults (data/) beside the program without undoing the user's work: the
# program folder of a build tree is its data folder, where page models, colours and codes are
# edited and saved. A file is copied when it is missing there, or when the shipped file itself
# changed since the build last copied it (its copy as shipped is kept in SHIPPED); a file the
# user changed is otherwise left as it is.
#   cmake -DSOURCE=<data> -DFOLDER=<bin> -DSHIPPED=<record folder> -P ship_data.cmake
file(GLOB_RECURSE names RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(name IN LISTS names)
  set(source "${SOURCE}/${name}")
  set(target "${FOLDER}/${name}")
  set(record "${SHIPPED}/${name}")
  set(copy FALSE)
  if(NOT EXISTS "${target}")
    set(copy TRUE)
  elseif(NOT EXISTS "${record}")
    # Shipped before this record existed: the copy there is the shipped one unless it differs.
    set(copy FALSE)
  else()
    file(SHA256 "${source}" now)
    file(SHA256 "${record}" before)
    if(NOT now STREQUAL before)
      set(copy TRUE)
    endif()
  endif()
  if(copy)
    get_filename_component(dir "${target}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(COPY_FILE "${source}" "${target}")
  endif()
  get_filename_component(dir "${record}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${source}" "${record}" ONLY_IF_DIFFERENT)
endforeach()

# The first-start marker "DatiUtente.txt" belongs to a data folder the program has not run in
# yet: once it has ("UltimaSL.DAT" is there), a rebuild does not bring the marker back.
if(EXISTS "${FOLDER}/UltimaSL.DAT")
  file(REMOVE "${FOLDER}/DatiUtente.txt")
endif()
