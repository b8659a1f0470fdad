"""A speech server for Orca that speaks nowhere: Orca still logs every utterance to its debug file."""
from orca import debug, speechserver


def _flush():
    """Orca logs an utterance just before handing it over; its log is buffered, so it is pushed out here
    for the tests to read at once."""
    if debug.debugFile:
        debug.debugFile.flush()


class SpeechServer(speechserver.SpeechServer):
    _instance = None

    @staticmethod
    def getFactoryName():
        return "Silent"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._instance is None:
            SpeechServer._instance = SpeechServer()
        return SpeechServer._instance

    @staticmethod
    def shutdownActiveServers():
        SpeechServer._instance = None

    def getInfo(self):
        return ["Silent", "silent"]

    def getVoiceFamilies(self):
        return []

    def speak(self, text=None, acss=None, interrupt=True):
        _flush()

    def speakCharacter(self, character, acss=None):
        _flush()

    def speakKeyEvent(self, event, acss=None):
        _flush()

    def stop(self):
        pass

    def shutdown(self):
        pass
