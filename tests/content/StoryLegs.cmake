# The legs of the story run (CampfireStoryTest.cpp) each start on the save that the leg before left:
# ctest runs them in order, never side by side, and a leg asked for alone brings the legs before it.
set(legs
  StoryLegs.Leg1_ThePrologueTheSeedTheFishAndTheWalk
  StoryLegs.Leg2_TheNectarTheCommunicatorAndTheDance
  StoryLegs.Leg3_TheRiddleOfNineStones
  StoryLegs.Leg4_TheSeabedTheBlueNoteAndTheShop
  StoryLegs.Leg5_TheSealedChamberAndTheCredits
  StoryLegs.Leg6_AfterTheEndingNoChapterIsPaidAgain)
set(before "")
foreach(leg IN LISTS legs)
  set_tests_properties(${leg} PROPERTIES FIXTURES_SETUP ${leg} RESOURCE_LOCK story_legs_save)
  if(before)
    set_tests_properties(${leg} PROPERTIES FIXTURES_REQUIRED ${before})
  endif()
  set(before ${leg})
endforeach()
