# cmake -DSRC=<folder> -DDST=<folder> -P copy_if_exists.cmake: copies SRC's content into DST
# when SRC exists; does nothing otherwise.
if(IS_DIRECTORY "${SRC}")
  file(MAKE_DIRECTORY "${DST}")
  file(COPY "${SRC}/" DESTINATION "${DST}")
endif()
