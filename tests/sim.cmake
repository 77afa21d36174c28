# The app tests run the vaelor-sim executable itself.
if(TARGET test_app AND TARGET vaelor-sim)
    add_dependencies(test_app vaelor-sim)
endif()
